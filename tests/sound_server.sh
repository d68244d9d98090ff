# A sound server of the test's own, sourced by test scripts: PulseAudio with
# one null sink, whose monitor records what the programs played, in real
# time, as a sound card would take it. No user session, no D-Bus, no cookie:
# the socket is in the caller's directory and takes anonymous clients.
#
#   start_sound_server DIR   starts it (socket DIR/native); exports
#                            PULSE_SERVER; false when it cannot start
#   record_sound FILE        records the sink into FILE (s16le, mono, 48 kHz)
#                            until stop_recording
#   stop_recording
#   sound_peak FILE          the largest sample's magnitude in FILE
#   stop_sound_server

sound_server_pid=
recorder_pid=

start_sound_server() {
  local dir=$1
  command -v pulseaudio >/dev/null || return 1
  mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
  XDG_RUNTIME_DIR=$dir/runtime HOME=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=false -F /dev/null --log-target=stderr \
    --load="module-null-sink sink_name=capture rate=48000" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    >"$dir/sound-server.log" 2>&1 &
  sound_server_pid=$!
  export PULSE_SERVER=unix:$dir/native
  local _
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$sound_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  return 1
}

record_sound() {
  parec -d capture.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 \
    >"$1" 2>/dev/null &
  recorder_pid=$!
}

stop_recording() {
  [[ -n $recorder_pid ]] || return 0
  kill "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  recorder_pid=
}

sound_peak() {
  od -An -v -t d2 "$1" | awk '{ for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
    END { print m + 0 }'
}

stop_sound_server() {
  stop_recording
  [[ -n $sound_server_pid ]] || return 0
  kill "$sound_server_pid" 2>/dev/null
  wait "$sound_server_pid" 2>/dev/null
  sound_server_pid=
}

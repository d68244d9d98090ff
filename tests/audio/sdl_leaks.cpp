// SDL 2.26 keeps its error text in thread-local data that it never frees
// for threads it did not make, such as the audio front end's keeper, which
// brings SDL up and ends with its Audio. LeakSanitizer is told so here.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2";
}

// A library the loader test opens: counts the calls of its entry point.
extern "C"
{
  __attribute__((visibility("default"))) int loaderFixtureEntryCalls = 0;
  __attribute__((visibility("default"))) int loaderFixtureNullEntryCalls = 0;

  __attribute__((visibility("default"))) void* loaderFixtureEntry()
  {
    static int object = 42;
    ++loaderFixtureEntryCalls;
    return &object;
  }

  __attribute__((visibility("default"))) void* loaderFixtureNullEntry()
  {
    ++loaderFixtureNullEntryCalls;
    return nullptr;
  }
}

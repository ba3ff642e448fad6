// A library that needs a function no library of the process has: opening it
// must fail at once, not at the first call.
extern "C" int loaderFixtureNowhere();

extern "C" __attribute__((visibility("default"))) int loaderFixtureUnbound()
{
  return loaderFixtureNowhere();
}

// A library that the broken plug-in needs but cannot find at run time.
extern "C" __attribute__((visibility("default"))) int ctkCoreTestGoneValue()
{
  return 42;
}

// A shared library with a module's file name that is no Qt plug-in: the
// plug-in loader refuses it.

extern "C" int qTarnelFixtureNotAPluginAnswer()
{
  return 42;
}

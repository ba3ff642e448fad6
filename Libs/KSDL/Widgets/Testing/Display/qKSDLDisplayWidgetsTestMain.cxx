// Runs the test classes of the display and value widgets in one program.

#include <QApplication>
#include <QTest>

#include <functional>

int runDisplayWidgetsTest(int argc, char** argv);
int runDisplayNodeWidgetsTest(int argc, char** argv);
int runVolumeWidgetsTest(int argc, char** argv);

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  int status = 0;
  const std::function<int(int, char**)> tests[] = {
    runDisplayWidgetsTest,
    runDisplayNodeWidgetsTest,
    runVolumeWidgetsTest,
  };
  for (const auto& test : tests)
  {
    status |= test(argc, argv);
  }
  return status;
}

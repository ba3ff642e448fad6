// Runs every test class of the widget library in one executable.

#include <QApplication>
#include <QTest>

#include <functional>

int runValueWidgetsTest(int argc, char** argv);
int runComboBoxesTest(int argc, char** argv);
int runColorWidgetsTest(int argc, char** argv);
int runContainerWidgetsTest(int argc, char** argv);
int runButtonWidgetsTest(int argc, char** argv);
int runRangeWidgetsTest(int argc, char** argv);
int runSettingsWidgetsTest(int argc, char** argv);
int runMiscWidgetsTest(int argc, char** argv);
int runToolWidgetsTest(int argc, char** argv);
int runLayoutTest(int argc, char** argv);
int runTransferFunctionTest(int argc, char** argv);

int main(int argc, char** argv)
{
  // QApplication takes argc by reference and removes the options it recognises, so the tests below
  // receive only the remaining arguments. They all share this instance, because Qt allows a single
  // application object per process.
  QApplication app(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  int status = 0;
  const std::function<int(int, char**)> tests[] = {
    runValueWidgetsTest,
    runComboBoxesTest,
    runColorWidgetsTest,
    runContainerWidgetsTest,
    runButtonWidgetsTest,
    runRangeWidgetsTest,
    runSettingsWidgetsTest,
    runMiscWidgetsTest,
    runToolWidgetsTest,
    runLayoutTest,
    runTransferFunctionTest,
  };
  for (const auto& test : tests)
  {
    // OR-ing keeps an earlier failure while the later classes still run. Results 0, 2 and 1 give
    // 3, which is non-zero but is not a count of failures.
    status |= test(argc, argv);
  }
  return status;
}

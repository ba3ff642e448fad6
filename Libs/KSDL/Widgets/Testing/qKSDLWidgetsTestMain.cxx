// Runs every test class of the scene widget library in one executable.

#include <QApplication>
#include <QTest>

#include <functional>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
// Makes pointers to these two classes storable in a QVariant, the form in which QSignalSpy hands
// out recorded signal arguments.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

int runSceneModelTest(int argc, char** argv);
int runNodeComboBoxTest(int argc, char** argv);
int runNodeComboBoxDelegatesTest(int argc, char** argv);
int runTreeModelsTest(int argc, char** argv);
int runColorModelsTest(int argc, char** argv);
int runColorModelTest(int argc, char** argv);
int runNodeWidgetsTest(int argc, char** argv);
int runColorSelectorsTest(int argc, char** argv);
int runScalarInvariantComboBoxTest(int argc, char** argv);
int runDisplayNodeViewComboBoxTest(int argc, char** argv);
int runTreeViewTest(int argc, char** argv);
int runSegmentSelectorWidgetTest(int argc, char** argv);
int runUtilsTest(int argc, char** argv);
int runValueWidgetsTest(int argc, char** argv);

int main(int argc, char** argv)
{
  // Widgets can only be created once a QApplication exists, so this one object comes first and
  // serves every test in the list.
  QApplication app(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  // Registration by name lets Qt find the type from the text of a signal signature, so it is done
  // before the first test runs.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  int status = 0;
  const std::function<int(int, char**)> tests[] = {
    runSceneModelTest,
    runNodeComboBoxTest,
    runNodeComboBoxDelegatesTest,
    runTreeModelsTest,
    runColorModelsTest,
    runColorModelTest,
    runNodeWidgetsTest,
    runColorSelectorsTest,
    runScalarInvariantComboBoxTest,
    runDisplayNodeViewComboBoxTest,
    runTreeViewTest,
    runSegmentSelectorWidgetTest,
    runUtilsTest,
    runValueWidgetsTest,
  };
  for (const auto& test : tests)
  {
    // Or-ing keeps a failure from being overwritten by a later success: results 0, 2, 0 give 2.
    // The loop never stops early, and different codes merge (1 and 2 give 3).
    status |= test(argc, argv);
  }
  return status;
}

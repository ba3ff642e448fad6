// Runs every test class of the subject hierarchy widget library in one
// executable. Settings go to a folder of their own for the run.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "qSubjectHierarchyTestSupport.h"

// Runs each test class in turn through one function that takes the command line and returns a
// status, after main() has made the application, redirected the settings and registered the types
// the tests pass through Qt's meta-object system.
int runPluginFrameworkTest(int argc, char** argv);
int runPluginLogicTest(int argc, char** argv);
int runBuiltInPluginsTest(int argc, char** argv);
int runSubjectHierarchyModelTest(int argc, char** argv);
int runSortFilterSubjectHierarchyProxyModelTest(int argc, char** argv);
int runSubjectHierarchyTreeViewTest(int argc, char** argv);
int runSubjectHierarchyComboBoxTest(int argc, char** argv);

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QApplication::setAttribute(Qt::AA_Use96Dpi, true);
  QTemporaryDir settingsDir;
  QCoreApplication::setOrganizationName("TarnelTests");
  QCoreApplication::setApplicationName("SubjectHierarchyWidgets");
  QSettings::setDefaultFormat(QSettings::IniFormat);
  // Has to come before a QSettings object is made, since Qt does not apply a new path to existing
  // ones.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkIdType>("vtkIdType");
  qRegisterMetaType<QList<vtkIdType>>("QList<vtkIdType>");
  int status = 0;
  const std::function<int(int, char**)> tests[] = {
    runPluginFrameworkTest,
    runPluginLogicTest,
    runBuiltInPluginsTest,
    runSubjectHierarchyModelTest,
    runSortFilterSubjectHierarchyProxyModelTest,
    runSubjectHierarchyTreeViewTest,
    runSubjectHierarchyComboBoxTest,
  };
  for (const auto& test : tests)
  {
    // Later tests still run after a failure. The result is nonzero if one of them failed, but is
    // no count: 1 and 2 give 3, 1 and 1 give 1.
    status |= test(argc, argv);
  }
  return status;
}

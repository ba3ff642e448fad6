#ifndef qTarnelGUITestApplication_h
#define qTarnelGUITestApplication_h

// The main function of a module's GUI test: a GUI application in testing
// mode, without Python, whose home, settings, cache and temporary folders
// lie in a fresh temporary folder, running one Qt Test object.

#include <qTarnelApplication.h>

#include <qKSDLWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

/// Runs a \a Tester made inside the application, named \a name (the
/// application and organisation name of its settings).
template <typename Tester>
int qTarnelRunGUITest(const char* name, int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName(name);
  QCoreApplication::setApplicationName(name);
  qKSDLWidget::preInitializeApplication();
  QByteArray program(name);
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program.data(), testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  Tester tester;
  return QTest::qExec(&tester, argc, argv);
}

/// Opens every closed section (collapsible button or group box) around
/// \a widget, as a user opens them: what a panel shows inside a closed
/// section stays out of sight until the section opens.
inline void qTarnelOpenSectionsAround(QWidget* widget)
{
  for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
  {
    if (ctkCollapsibleButton* button = qobject_cast<ctkCollapsibleButton*>(parent))
    {
      button->setCollapsed(false);
    }
    else if (ctkCollapsibleGroupBox* box = qobject_cast<ctkCollapsibleGroupBox*>(parent))
    {
      box->setCollapsed(false);
    }
  }
}

#endif

// Tests of scripted modules: the fixture modules of the fixture home found,
// loaded in dependency order, listed, found and shown; the module, widget
// and factory operations on their own; reload of an edited file.
#include "qTarnelApplication.h"
#include "qTarnelModuleFactoryFilterModel.h"
#include "qTarnelModuleFinderDialog.h"
#include "qTarnelModulePanel.h"
#include "qTarnelModuleSelectorToolBar.h"
#include "qTarnelModulesListView.h"
#include "qTarnelModulesMenu.h"
#include "qTarnelIOManager.h"
#include "qTarnelPythonManager.h"
#include "qTarnelScriptedFileDialog.h"
#include "qTarnelScriptedLoadableModule.h"
#include "qTarnelScriptedLoadableModuleFactory.h"
#include "qTarnelScriptedLoadableModuleWidget.h"

#include <qTarnelCoreIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>
#include <vtkTarnelScriptedLoadableModuleLogic.h>

#include <QLabel>
#include <QLayout>
#include <QTextBrowser>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
qTarnelModuleManager* moduleManager()
{
  return qTarnelApplication::application()->moduleManager();
}

// The interpreter behind this pointer is shared by the whole process: names, sys.modules entries
// and error state set in one test are still there in the next, so some tests clean up by hand.
qTarnelPythonManager* python()
{
  return qTarnelApplication::application()->pythonManager();
}

// EvalInput makes Python evaluate one expression and hand back its value. Statements such as an
// import do not fit this mode, which is why the tests run them through executeString() without it.
QVariant evaluate(const QString& expression)
{
  return python()->executeString(expression, ctkAbstractPythonManager::EvalInput);
}

// Truncate lets a test rewrite a path with new content. Comparing the count written with the size
// catches a short write, and the QFile destructor closes the file on return, before Python reads
// it.
bool writeFile(const QString& path, const QByteArray& content)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Looks at the direct entries of the menu and compares the full title, so a nested category takes
// one call for each level. Returns null if no entry with that title opens a menu.
QMenu* submenu(const QMenu* menu, const QString& title)
{
  for (QAction* action : menu->actions())
  {
    if (action->menu() && action->text() == title)
    {
      return action->menu();
    }
  }
  return nullptr;
}

/// A panel class whose button text is \a text.
QByteArray panelSource(const QByteArray& text)
{
  // The class names are fixed, so the source has to be saved as ReloadProbe.py. The text lands
  // between single quotes in Python code and must hold no quote, backslash or line break. The
  // button is made with PyQt5, so the parent goes through PythonQt.toPyQt() before its layout can
  // take it. addWidget() gives the button a Qt parent, which has to keep it alive once setup() has
  // returned and its Python variable is gone.
  return "class ReloadProbe:\n"
         "    def __init__(self, parent):\n"
         "        parent.title = 'Reload probe'\n"
         "class ReloadProbeWidget:\n"
         "    def __init__(self, parent):\n"
         "        self.parent = parent\n"
         "    def setup(self):\n"
         "        from PyQt5 import QtWidgets\n"
         "        import PythonQt\n"
         "        button = QtWidgets.QPushButton('" +
         text +
         "')\n"
         "        button.setObjectName('ProbeButton')\n"
         "        PythonQt.toPyQt(self.parent).layout().addWidget(button)\n"
         "        import gc\n"
         "        gc.collect()\n";
}

// findChildren() searches the whole tree below the widget, so a button left over from an earlier
// panel shows up as an extra text. A widget without buttons gives an empty list.
QStringList buttonTexts(QWidget* widget)
{
  QStringList texts;
  for (QPushButton* button : widget->findChildren<QPushButton*>())
  {
    texts << button->text();
  }
  return texts;
}
} // namespace

// Qt Test runs the private slots in the order they are declared, all against the one running
// application. Modules, readers and dialogs registered by a slot stay for those after it. The slot
// that adds UserTool to the shared module manager comes last, after the tests that compare the
// fixture menus.
class qTarnelScriptedModulesTest : public QObject
{
  Q_OBJECT
private slots:
  void fixturesAreFoundAndLoadedInOrder();
  void moduleProperties();
  void modulesInPython();
  void fixturesInTheModulesMenu();
  void fixturesInTheFinderAndSelector();
  void fixturePanelsShown();
  void widgetForwarding();
  void widgetAnswersOfWrongType();
  void nodeModuleOfScriptedWidgets();
  void moduleWithoutWidget();
  void bindingFailures();
  void setupRegistersReaderAndWriter();
  void moduleNamedLikeAStandardModule();
  void reloadShowsThePanelOnce();
  void reloadOfADeletedFile();
  void factoryFiles_data();
  void factoryFiles();
  void factoryFolders();
  void droppedFileBecomesAModule();
};

void qTarnelScriptedModulesTest::fixturesAreFoundAndLoadedInOrder()
{
  qTarnelModuleFactoryManager* factoryManager = moduleManager()->factoryManager();
  const QStringList registered = factoryManager->registeredModuleNames();
  QVERIFY(registered.contains("GUIFixture"));
  QVERIFY(registered.contains("FixtureBase"));
  QVERIFY(registered.contains("FixtureDependent"));
  const QStringList loaded = factoryManager->loadedModuleNames();
  // indexOf() gives -1 for a missing name, and -1 would pass as "before" any real index. Hence the
  // check for 0 or more first. A missing FixtureDependent fails the next line, as no index of 0 or
  // more is below -1.
  QVERIFY(loaded.indexOf("FixtureBase") >= 0);
  QVERIFY(loaded.indexOf("FixtureBase") < loaded.indexOf("FixtureDependent"));
  // The Python list fixtureCalls records calls in the order they happen, as entries like
  // "FixtureBase.setup". The load order above is thus checked a second time, through what the
  // scripts really ran.
  const QStringList calls = evaluate("fixtureCalls").toStringList();
  QVERIFY(calls.indexOf("FixtureBase.setup") >= 0);
  QVERIFY(calls.indexOf("FixtureBase.setup") < calls.indexOf("FixtureDependent.setup"));
  // One manager holds both kinds of module: FixtureBase has to be the scripted class, while
  // GUIFixture is checked against the loadable module class.
  QVERIFY(qobject_cast<qTarnelScriptedLoadableModule*>(moduleManager()->module("FixtureBase")));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(moduleManager()->module("GUIFixture")));
}

void qTarnelScriptedModulesTest::moduleProperties()
{
  qTarnelScriptedLoadableModule* base =
    qobject_cast<qTarnelScriptedLoadableModule*>(moduleManager()->module("FixtureBase"));
  QCOMPARE(base->name(), QString("FixtureBase"));
  QCOMPARE(base->title(), QString("Fixture Base"));
  QCOMPARE(base->categories(), QStringList() << "Fixtures.Scripted");
  QCOMPARE(base->contributors(), QStringList() << "Test Writer");
  QCOMPARE(base->helpText(), QString("Base module of the scripted fixtures."));
  // -1 is the index of a module that sets none. The menu test relies on it: there FixtureBase has
  // to come after FixtureDependent, which has index 3.
  QCOMPARE(base->index(), -1);
  QVERIFY(!base->isHidden());
  QVERIFY(!base->icon().isNull());
  QVERIFY(base->logo().isNull());
  QVERIFY(base->pythonSource().endsWith("qt-scripted-modules/FixtureBase.py"));
  // For a scripted module the path is the Python file itself, not the folder that holds it.
  QCOMPARE(base->path(), base->pythonSource());
  QVERIFY(vtkTarnelScriptedLoadableModuleLogic::SafeDownCast(base->logic()));
  qTarnelAbstractCoreModule* dependent = moduleManager()->module("FixtureDependent");
  QCOMPARE(dependent->dependencies(), QStringList() << "FixtureBase");
  QCOMPARE(dependent->index(), 3);
  // The node types reach the application.
  QVERIFY(qTarnelApplication::application()->modulesAssociatedWithNodeType("vtkKSDLTextNode").contains("FixtureBase"));
}

void qTarnelScriptedModulesTest::modulesInPython()
{
  QCOMPARE(evaluate("type(tarnel.modules.FixtureBaseInstance).__name__").toString(), QString("FixtureBase"));
  QCOMPARE(evaluate("tarnel.modules.FixtureBaseInstance.parent.title").toString(), QString("Fixture Base"));
  // Called for its effect, so the result is dropped: asking for the widget makes sure the panel
  // exists before the next line looks up its Python object in tarnel.modules.
  moduleManager()->module("FixtureBase")->widgetRepresentation();
  QCOMPARE(evaluate("type(tarnel.modules.FixtureBaseWidget).__name__").toString(), QString("FixtureBaseWidget"));
}

void qTarnelScriptedModulesTest::fixturesInTheModulesMenu()
{
  qTarnelModulesMenu menu;
  menu.setModuleManager(moduleManager());
  // The dot in a category separates menu levels: "Fixtures.Scripted" becomes a Fixtures menu
  // holding a Scripted menu, so the lookup goes in two steps.
  QMenu* fixtures = submenu(&menu, "Fixtures");
  QVERIFY(fixtures);
  QMenu* scripted = submenu(fixtures, "Scripted");
  QVERIFY(scripted);
  QStringList titles;
  for (QAction* action : scripted->actions())
  {
    titles << action->text();
  }
  // Index 3 before the module without index.
  QCOMPARE(titles, QStringList() << "Fixture C++ / v1.2 Tools"
                                 << "Fixture Base");
  QVERIFY(submenu(fixtures, "Native"));
  QVERIFY(menu.moduleAction("GUIFixture"));
  // A module in two categories.
  QVERIFY(submenu(&menu, "Utilities"));
  // The action shows the title but carries the module name as its data. The name is compared here,
  // which identifies the module whatever its title is.
  QCOMPARE(submenu(&menu, "Utilities")->actions().first()->data().toString(), QString("FixtureDependent"));
}

void qTarnelScriptedModulesTest::fixturesInTheFinderAndSelector()
{
  qTarnelModuleFinderDialog finder;
  finder.setFactoryManager(moduleManager()->factoryManager());
  // The title is "Fixture C++ / v1.2 Tools", so the filter has to ignore case and take its text
  // literally. Read as a regular expression, "c++" would match the C and then want a space where
  // the title has a plus sign.
  finder.setModuleTitleFilterText("c++ / v1.2");
  QCOMPARE(finder.currentModuleName(), QString("FixtureDependent"));
  QVERIFY(finder.findChild<QTextBrowser*>("ModuleDescriptionBrowser")
            ->toPlainText()
            .contains("Type: Python Scripted Loadable"));

  qTarnelModulesListView list;
  list.setFactoryManager(moduleManager()->factoryManager());
  // Limits the list to the two names given, one scripted and one native, so the row count does not
  // depend on how many modules the application has loaded.
  list.filterModel()->setShowModules(QStringList() << "FixtureDependent"
                                                   << "GUIFixture");
  QCOMPARE(list.model()->rowCount(), 2);

  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  // The spy has to exist before the first selection, since it records just the signals sent after
  // its construction. The count is read before selectPreviousModule() can add to it.
  QSignalSpy selected(&bar, SIGNAL(moduleSelected(QString)));
  bar.selectModule("FixtureBase");
  bar.selectModule("GUIFixture");
  QCOMPARE(selected.count(), 2);
  QCOMPARE(selected.last().at(0).toString(), QString("GUIFixture"));
  // The history is FixtureBase, then GUIFixture, so one step back from GUIFixture selects
  // FixtureBase again.
  bar.selectPreviousModule();
  QCOMPARE(bar.selectedModule(), QString("FixtureBase"));
}

void qTarnelScriptedModulesTest::fixturePanelsShown()
{
  qTarnelModulePanel panel;
  panel.setModuleManager(moduleManager());
  panel.resize(400, 300);
  panel.show();
  // isVisible() is true only if the widget and its ancestors up to the window are shown, so the
  // panel is on screen before the visibility of labels is checked.
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.setModule(QString("FixtureBase"));
  QLabel* label = panel.findChild<QLabel*>("FixtureBaseLabel");
  QVERIFY(label);
  QVERIFY(label->isVisible());
  QCOMPARE(label->text(), QString("Fixture base panel"));
  QPushButton* button = panel.findChild<QPushButton*>("FixtureBaseApplyButton");
  QVERIFY(button);
  // The button built in Python works.
  QTest::mouseClick(button, Qt::LeftButton);
  // The click goes through Qt to the Python slot, which leaves its entry in fixtureCalls. The
  // entry for enter comes from setModule() above, not from the click.
  QVERIFY(evaluate("fixtureCalls").toStringList().contains("FixtureBase.apply"));
  QVERIFY(evaluate("fixtureCalls").toStringList().contains("FixtureBaseWidget.enter"));
  QCOMPARE(panel.findChild<QWidget*>("FixtureBaseModuleWidget")->windowTitle(), QString("Fixture Base"));
  const QImage shot = panel.grab().toImage();
  QVERIFY(!shot.isNull());

  panel.setModule(QString("GUIFixture"));
  // Switching modules has to call exit on the old panel and take its widget out of this one:
  // findChild() searches descendants, so a hidden FixtureBaseLabel still inside would be found and
  // fail the next check.
  QVERIFY(evaluate("fixtureCalls").toStringList().contains("FixtureBaseWidget.exit"));
  QVERIFY(!panel.findChild<QLabel*>("FixtureBaseLabel"));
  QLabel* native = panel.findChild<QLabel*>("NativeFixtureLabel");
  QVERIFY(native && native->isVisible());
  panel.setModule(QString("FixtureDependent"));
  QVERIFY(panel.findChild<QLabel*>("FixtureDependentLabel"));
  // Empties the panel before it goes out of scope. A QWidget deletes the children it still has,
  // and later tests ask the same modules for their widgets again.
  panel.setModule(QString());
}

void qTarnelScriptedModulesTest::widgetForwarding()
{
  qTarnelScriptedLoadableModuleWidget* widget = dynamic_cast<qTarnelScriptedLoadableModuleWidget*>(
    moduleManager()->module("FixtureDependent")->widgetRepresentation());
  QVERIFY(widget);
  // The object name is the module name followed by "ModuleWidget". The panel test finds the widget
  // of FixtureBase by the same pattern.
  QCOMPARE(widget->objectName(), QString("FixtureDependentModuleWidget"));
  QCOMPARE(widget->property("moduleName").toString(), QString("FixtureDependent"));
  vtkNew<vtkKSDLTextNode> text;
  text->SetName("Notes");
  // The node, role and context all have to reach Python. The fixture notes them as one entry, with
  // the node given by its name, and index -1 reads the latest entry, so earlier calls do not
  // matter.
  QVERIFY(widget->setEditedNode(text, "edit", "menu"));
  QCOMPARE(evaluate("tarnel.modules.FixtureDependentWidget.editedNodes[-1]").toStringList(), QStringList() << "Notes"
                                                                                                           << "edit"
                                                                                                           << "menu");
  QCOMPARE(widget->nodeEditable(text), 0.75);
  // The same method gets a node of another class: the fixture answers 0.75 for the text node and 0
  // for the volume, so the answer depends on the node passed in.
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  QCOMPARE(widget->nodeEditable(volume), 0.0);
  // No enter method: entering still sets the flag.
  widget->enter();
  QVERIFY(widget->isEntered());
  // Also puts the shared widget back into its state before enter(), as the module keeps it for
  // later tests.
  widget->exit();
  QVERIFY(!widget->isEntered());
}

void qTarnelScriptedModulesTest::widgetAnswersOfWrongType()
{
  qTarnelScriptedLoadableModuleWidget* widget =
    dynamic_cast<qTarnelScriptedLoadableModuleWidget*>(moduleManager()->module("FixtureBase")->widgetRepresentation());
  QVERIFY(widget);
  vtkNew<vtkKSDLTextNode> text;
  // The expected message has to be announced before the call that prints it, and the test fails if
  // it does not come. This matters here because FixtureBase answers the integer 0, which equals
  // the fallback 0.0: the value alone would not show that the type was refused.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("Function 'nodeEditable' is expected to return a floating point number!"));
  QCOMPARE(widget->nodeEditable(text), 0.0);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Function 'setEditedNode' is expected to return a boolean"));
  // With an answer that is not a boolean, setEditedNode() reports false, so the caller takes the
  // node as not handled.
  QVERIFY(!widget->setEditedNode(text));
}

void qTarnelScriptedModulesTest::nodeModuleOfScriptedWidgets()
{
  // FixtureBase answers 0 (a wrong type), FixtureDependent 0.75.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Function 'nodeEditable' is expected"));
  vtkNew<vtkKSDLTextNode> text;
  double confidence = 0;
  // The highest confidence wins: FixtureBase counts as 0 after its warning, FixtureDependent gives
  // 0.75, so the latter is returned and its value is written to confidence. The expected warning
  // also shows that FixtureBase was asked.
  QCOMPARE(qTarnelApplication::application()->nodeModule(text, &confidence), QString("FixtureDependent"));
  QCOMPARE(confidence, 0.75);
}

void qTarnelScriptedModulesTest::moduleWithoutWidget()
{
  QTemporaryDir folder;
  const QString path = folder.filePath("Headless.py");
  QVERIFY(writeFile(path, "class Headless:\n    def __init__(self, parent):\n        parent.title = 'Headless'\n"));
  // Bound directly and never given to the module manager, so this module lives just as long as the
  // test function.
  qTarnelScriptedLoadableModule module;
  QVERIFY(module.setPythonSource(path));
  QCOMPARE(module.name(), QString("Headless"));
  // The file has no class HeadlessWidget, which is allowed: the module binds, reports that it
  // makes no widget, and widgetRepresentation() returns null. Callers have to check for that.
  QVERIFY(!module.isWidgetRepresentationCreationEnabled());
  QVERIFY(!module.widgetRepresentation());
  QVERIFY(module.isHidden() == false);

  // A file whose name holds two dots: the module is named after the first part.
  const QString dotted = folder.filePath("Dotted.part.py");
  QVERIFY(writeFile(dotted, "class Dotted:\n    def __init__(self, parent):\n        pass\n"));
  qTarnelScriptedLoadableModule dottedModule;
  // Binding looks for a class with the module's name. "Dotted.part" could not be a class name in
  // Python, while "Dotted" is the class in the file.
  QVERIFY(dottedModule.setPythonSource(dotted));
  QCOMPARE(dottedModule.name(), QString("Dotted"));
}

void qTarnelScriptedModulesTest::bindingFailures()
{
  QTemporaryDir folder;
  qTarnelScriptedLoadableModule module;
  QVERIFY(!module.setPythonSource(folder.filePath("Nothing.txt")));
  QVERIFY(!module.setPythonSource(folder.filePath("Upper.PY")));
  const QString missingClass = folder.filePath("Missing.py");
  QVERIFY(writeFile(missingClass, "class SomethingElse:\n    pass\n"));
  QVERIFY(!module.setPythonSource(missingClass));
  // The name is taken from the file even though no class Missing was found in it, while the source
  // stays empty. To tell whether a module is bound, look at pythonSource(), not at name().
  QCOMPARE(module.name(), QString("Missing"));
  QVERIFY(module.pythonSource().isEmpty());
  // A plain constant has to evaluate after the failed bindings, which shows that they left the
  // interpreter usable.
  QVERIFY(python()->executeString("1", ctkAbstractPythonManager::EvalInput).isValid());
  // The Python manager is shared, so the error left by the failed binding is cleared here rather
  // than carried into the next checks.
  python()->clearError();

  qTarnelScriptedLoadableModuleWidget widget;
  QVERIFY(!widget.setPythonSource(folder.filePath("Nothing.txt")));
  // The widget looks for its own class in the file, and SomethingElse does not serve. self() then
  // stays null, as no Python instance was made.
  QVERIFY(!widget.setPythonSource(missingClass));
  QVERIFY(!widget.self());
  python()->clearError();
}

void qTarnelScriptedModulesTest::setupRegistersReaderAndWriter()
{
  QTemporaryDir folder;
  const QString path = folder.filePath("Readable.py");
  QVERIFY(writeFile(path, "class Readable:\n"
                          "    def __init__(self, parent):\n"
                          "        parent.title = 'Readable'\n"
                          "class ReadableFileReader:\n"
                          "    def __init__(self, parent):\n"
                          "        self.parent = parent\n"
                          "    def description(self):\n"
                          "        return 'Readable text'\n"
                          "    def fileType(self):\n"
                          "        return 'ReadableFile'\n"
                          "    def extensions(self):\n"
                          "        return ['Readable (*.rdb)']\n"
                          "    def canLoadFile(self, filePath):\n"
                          "        return True\n"
                          "    def load(self, properties):\n"
                          "        return False\n"
                          "class ReadableFileDialog:\n"
                          "    def __init__(self, dialog):\n"
                          "        dialog.fileType = 'ReadableFile'\n"
                          "        dialog.description = 'Readable dialog'\n"
                          "        dialog.action = 0\n"
                          "    def execDialog(self):\n"
                          "        return True\n"));
  qTarnelIOManager* guiIOManager = qTarnelApplication::application()->ioManager();
  // Checked before the module is initialized, so that the registration found further down can be
  // put down to initialize().
  QVERIFY(!guiIOManager->isDialogRegistered("ReadableFile", qTarnelFileDialog::Read));
  qTarnelScriptedLoadableModule module;
  QVERIFY(module.setPythonSource(path));
  // No "setup" method: the reader and the dialog are registered all the
  // same; the file has no writer class, which is no error.
  module.initialize(qTarnelApplication::application()->applicationLogic());
  qTarnelCoreIOManager* ioManager = qTarnelApplication::application()->coreIOManager();
  QCOMPARE(ioManager->fileDescriptionsByType("ReadableFile"), QStringList() << "Readable text");
  QVERIFY(ioManager->fileWriterDescriptions("ReadableFile").isEmpty());
  // The dialog belongs to the GUI IO manager and opens through it.
  QVERIFY(guiIOManager->isDialogRegistered("ReadableFile", qTarnelFileDialog::Read));
  // The script sets dialog.action to 0 in its constructor, and this pair of checks shows that 0
  // registers the dialog for reading and not for writing.
  QVERIFY(!guiIOManager->isDialogRegistered("ReadableFile", qTarnelFileDialog::Write));
  qTarnelScriptedFileDialog* registered = nullptr;
  // Registered dialogs are children of the GUI IO manager, so they can be searched there by file
  // type. Dialogs of other modules may be among them.
  for (qTarnelScriptedFileDialog* dialog : guiIOManager->findChildren<qTarnelScriptedFileDialog*>())
  {
    if (dialog->fileType() == "ReadableFile")
    {
      registered = dialog;
    }
  }
  QVERIFY(registered);
  QCOMPARE(registered->pythonSource(), path);
  QCOMPARE(registered->description(), QString("Readable dialog"));
  // The call reaches execDialog() of the script, whose True becomes the result. The properties are
  // empty because this dialog reads none.
  QVERIFY(guiIOManager->openDialog("ReadableFile", qTarnelFileDialog::Read, qTarnelIO::IOProperties()));

  // A module without a dialog class registers none.
  const QString plainPath = folder.filePath("Plain.py");
  QVERIFY(writeFile(plainPath, "class Plain:\n    def __init__(self, parent):\n        parent.title = 'Plain'\n"));
  // The dialog of Readable is still registered at this point, so the count is compared with its
  // earlier value and not with zero.
  const int dialogsBefore = guiIOManager->findChildren<qTarnelScriptedFileDialog*>().size();
  qTarnelScriptedLoadableModule plain;
  QVERIFY(plain.setPythonSource(plainPath));
  plain.initialize(qTarnelApplication::application()->applicationLogic());
  QCOMPARE(guiIOManager->findChildren<qTarnelScriptedFileDialog*>().size(), dialogsBefore);
}

void qTarnelScriptedModulesTest::moduleNamedLikeAStandardModule()
{
  // A module file json.py (an additional module folder may hold one): the
  // module, its panel and its reader are bound, and "import json" still
  // gives the standard module.
  QTemporaryDir folder;
  const QString path = folder.filePath("json.py");
  QVERIFY(writeFile(path, "class json:\n"
                          "    def __init__(self, parent):\n"
                          "        parent.title = 'JSON probe'\n"
                          "class jsonWidget:\n"
                          "    def __init__(self, parent):\n"
                          "        self.parent = parent\n"
                          "    def setup(self):\n"
                          "        pass\n"
                          "class jsonFileReader:\n"
                          "    def __init__(self, parent):\n"
                          "        self.parent = parent\n"
                          "    def description(self):\n"
                          "        return 'JSON probe file'\n"
                          "    def fileType(self):\n"
                          "        return 'JSONProbeFile'\n"
                          "    def extensions(self):\n"
                          "        return ['JSON probe (*.jsonprobe)']\n"
                          "    def canLoadFile(self, filePath):\n"
                          "        return True\n"
                          "    def load(self, properties):\n"
                          "        return False\n"));
  // Importing first puts the standard module into sys.modules and binds the name json for
  // expressions evaluated later. The file below is then loaded with that name already taken.
  python()->executeString("import json");
  qTarnelScriptedLoadableModule module;
  QVERIFY(module.setPythonSource(path));
  QCOMPARE(module.name(), QString("json"));
  QCOMPARE(module.title(), QString("JSON probe"));
  QVERIFY(module.isWidgetRepresentationCreationEnabled());
  // The clash is settled inside Python alone: name() and the entry in tarnel.modules still use
  // "json", although the file is loaded there as json_2.
  QVERIFY(evaluate("hasattr(__import__('tarnel').modules, 'jsonInstance')").toBool());

  // The panel is bound from the same path on its own, so it has to find jsonWidget in the file and
  // not in the standard module of that name.
  qTarnelScriptedLoadableModuleWidget widget;
  QVERIFY(widget.setPythonSource(path));
  QVERIFY(widget.self());

  module.initialize(qTarnelApplication::application()->applicationLogic());
  qTarnelCoreIOManager* ioManager = qTarnelApplication::application()->coreIOManager();
  QCOMPARE(ioManager->fileDescriptionsByType("JSONProbeFile"), QStringList() << "JSON probe file");

  // The standard module is untouched, for the scripts already using it and
  // for every later import.
  QCOMPARE(evaluate("json.dumps([1, 2])").toString(), QString("[1, 2]"));
  QCOMPARE(evaluate("__import__('json').dumps({'a': 1})").toString(), QString("{\"a\": 1}"));
  // The file is kept in sys.modules under json_2, with __file__ still giving the path it came
  // from.
  QCOMPARE(evaluate("__import__('sys').modules['json_2'].__file__").toString(), path);
  python()->clearError();
}

void qTarnelScriptedModulesTest::reloadShowsThePanelOnce()
{
  QTemporaryDir folder;
  const QString path = folder.filePath("ReloadProbe.py");
  QVERIFY(writeFile(path, panelSource("Version one")));
  // The next test also binds a file named ReloadProbe.py, and Python keeps loaded modules by name.
  // Dropping the entry makes setPythonSource() load this file and not reuse a class from another
  // folder. The None keeps pop() from raising if there is no entry.
  python()->executeString("import sys\nsys.modules.pop('ReloadProbe', None)");
  qTarnelScriptedLoadableModule module;
  QVERIFY(module.setPythonSource(path));
  qTarnelScriptedLoadableModuleWidget* widget =
    dynamic_cast<qTarnelScriptedLoadableModuleWidget*>(module.widgetRepresentation());
  QVERIFY(widget);
  QCOMPARE(buttonTexts(widget), QStringList() << "Version one");
  // A second binding to the same file takes the class already loaded.
  QVERIFY(writeFile(path, panelSource("Version two")));
  qTarnelScriptedLoadableModuleWidget other;
  QVERIFY(other.setPythonSource(path));
  QCOMPARE(other.pythonSource(), path);
  // Binding creates the Python object but does not run its setup(), which is where the button is
  // made, so this widget stays empty.
  QCOMPARE(buttonTexts(&other), QStringList());

  // So does reload: a new instance of the loaded class builds the panel
  // again, in place of what the previous instance built.
  for (int reload = 0; reload < 2; ++reload)
  {
    // Done twice, so that the second pass replaces a panel which reload() built itself, and
    // leftovers of the first pass would show.
    widget->reload();
    // Widgets handed to deleteLater() go when their DeferredDelete event is handled, and no event
    // loop runs between these lines. Sending the events by hand removes them before the buttons
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The file says "Version two" by now, yet the button keeps the old text, since reload() makes
    // its instance from the class in memory. One entry in the list means that the old button is
    // gone.
    QCOMPARE(buttonTexts(widget), QStringList() << "Version one");
    // Counts layout items rather than buttons, so a leftover item of another kind would be noticed
    // too.
    QCOMPARE(widget->layout()->count(), 1);
    // The class still comes from the module ReloadProbe: reloading does not load the file a second
    // time under a numbered name, as happens to json.py.
    QCOMPARE(evaluate("type(tarnel.modules.ReloadProbeWidget).__module__").toString(), QString("ReloadProbe"));
  }
}

void qTarnelScriptedModulesTest::reloadOfADeletedFile()
{
  QTemporaryDir folder;
  const QString path = folder.filePath("ReloadProbe.py");
  QVERIFY(writeFile(path, panelSource("Kept")));
  python()->executeString("import sys\nsys.modules.pop('ReloadProbe', None)");
  qTarnelScriptedLoadableModule module;
  QVERIFY(module.setPythonSource(path));
  qTarnelScriptedLoadableModuleWidget* widget =
    dynamic_cast<qTarnelScriptedLoadableModuleWidget*>(module.widgetRepresentation());
  QVERIFY(widget);
  QCOMPARE(buttonTexts(widget), QStringList() << "Kept");
  // The panel is already built, so its class is in memory. reload() then has to work without the
  // file and leave exactly one button, not an empty panel.
  QFile::remove(path);
  widget->reload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(buttonTexts(widget), QStringList() << "Kept");
}

void qTarnelScriptedModulesTest::factoryFiles_data()
{
  // Qt Test calls this function for factoryFiles() because of the _data suffix. The column names
  // and types have to agree with the QFETCH lines there, and the values in a row follow the column
  // order.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("valid");
  QTest::newRow("py") << "Module.py" << QByteArray("x = 1\n") << true;
  QTest::newRow("upper PY") << "Upper.PY" << QByteArray("x = 1\n") << true;
  // The length is given because QByteArray would otherwise stop at the first zero byte and the
  // file would be empty.
  QTest::newRow("pyc alone") << "Compiled.pyc" << QByteArray("\0\0", 2) << true;
  // factoryFiles() writes Module.py into the folder for each row, so Module.pyc has its source
  // beside it and is refused, while Compiled.pyc has none and is accepted.
  QTest::newRow("pyc beside py") << "Module.pyc" << QByteArray("\0\0", 2) << false;
  // The suffix is the same as in the accepted rows, so here the content decides: the file starts
  // with a "#!" line.
  QTest::newRow("command-line script") << "Tool.py" << QByteArray("#!/usr/bin/env python3\nprint(1)\n") << false;
  QTest::newRow("other suffix") << "Notes.txt" << QByteArray("text\n") << false;
}

void qTarnelScriptedModulesTest::factoryFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(bool, valid);
  QTemporaryDir folder;
  // Written before the file under test, so the row "py" just overwrites it with equal content. The
  // other rows find it as a neighbour.
  QVERIFY(writeFile(folder.filePath("Module.py"), "x = 1\n"));
  QVERIFY(writeFile(folder.filePath(fileName), content));
  qTarnelScriptedLoadableModuleFactory factory;
  QCOMPARE(factory.isValidFile(QFileInfo(folder.filePath(fileName))), valid);
  // A folder is refused even though it exists, so callers can pass whatever a directory listing
  // gives them.
  QVERIFY(!factory.isValidFile(QFileInfo(folder.path())));
}

void qTarnelScriptedModulesTest::factoryFolders()
{
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelScriptedLoadableModuleFactory factory;
  const QStringList paths = factory.modulePaths();
  QVERIFY(!paths.isEmpty());
  // The standard folder comes last and the folders from the settings come before it.
  QCOMPARE(paths.last(), app->tarnelHome() + "/lib/Tarnel-5.12/qt-scripted-modules");
  app->revisionUserSettings()->setValue("Modules/AdditionalPaths", QStringList() << "extra/modules");
  // The relative entry "extra/modules" is resolved against the home folder. The same factory gives
  // the new list, so modulePaths() reads the settings at the time of the call.
  QCOMPARE(factory.modulePaths().first(), app->tarnelHome() + "/extra/modules");
  // Removed before registerItems(), so that the folders searched are the standard ones again, and
  // so that the setting does not remain for code running later in this application.
  app->revisionUserSettings()->remove("Modules/AdditionalPaths");
  factory.registerItems();
  // This factory is separate from the one in the module manager and handles scripts alone, so the
  // native GUIFixture is not among its keys.
  QCOMPARE(factory.itemKeys(), QStringList() << "FixtureBase"
                                             << "FixtureDependent");
  QVERIFY(factory.path("FixtureBase").endsWith("/FixtureBase.py"));
}

void qTarnelScriptedModulesTest::droppedFileBecomesAModule()
{
  // A user's module file in a folder of its own: found, instantiated,
  // loaded and shown, with nothing else to do.
  QTemporaryDir folder;
  QVERIFY(
    writeFile(folder.filePath("UserTool.py"), "class UserTool:\n"
                                              "    def __init__(self, parent):\n"
                                              "        parent.title = 'User tool'\n"
                                              "        parent.categories = ['Utilities']\n"
                                              "class UserToolWidget:\n"
                                              "    def __init__(self, parent):\n"
                                              "        self.parent = parent\n"
                                              "    def setup(self):\n"
                                              "        from PyQt5 import QtWidgets\n"
                                              "        import PythonQt\n"
                                              "        label = QtWidgets.QLabel('Made by a user')\n"
                                              "        label.setObjectName('UserToolLabel')\n"
                                              "        PythonQt.toPyQt(self.parent).layout().addWidget(label)\n"));
  qTarnelModuleFactoryManager* factoryManager = moduleManager()->factoryManager();
  // The three steps build on each other: registering finds the file in the folder, instantiating
  // creates the module, and loading sets it up. The name has to be registered before loadModules()
  // can be asked for it.
  factoryManager->registerModules(folder.path());
  QVERIFY(factoryManager->registeredModuleNames().contains("UserTool"));
  factoryManager->instantiateModules();
  QVERIFY(factoryManager->loadModules(QStringList() << "UserTool"));
  QVERIFY(factoryManager->isLoaded("UserTool"));
  // Not inside the application: its folder is on Python's path.
  QVERIFY(evaluate(
    QString("%1 in __import__('sys').path").arg(qTarnelCorePythonManager::toPythonStringLiteral(folder.path())))
            .toBool());
  // Created after loading, so the menu has to pick up a module that is already there when the
  // manager is set.
  qTarnelModulesMenu menu;
  menu.setModuleManager(moduleManager());
  QVERIFY(menu.moduleAction("UserTool"));
  qTarnelModulePanel panel;
  panel.setModuleManager(moduleManager());
  panel.setModule(QString("UserTool"));
  QLabel* label = panel.findChild<QLabel*>("UserToolLabel");
  QVERIFY(label);
  QCOMPARE(label->text(), QString("Made by a user"));
  // Takes the module out before the local panel is destroyed, since the module stays in the
  // manager and is asked for again below.
  panel.setModule(QString());
  // The file lies in a temporary folder outside the application, which is what makes the module
  // count as not built in.
  QVERIFY(!moduleManager()->module("UserTool")->isBuiltIn());
}

// The object has no parent, so the caller owns it. The test class is declared in this source file
// alone, and this function lets other code create it without seeing the declaration.
QObject* newScriptedModulesTest()
{
  return new qTarnelScriptedModulesTest;
}

#include "qTarnelScriptedModulesTest.moc"

// Tests of the module panel, modules menu, module filter model, modules list
// view, module finder and module selector tool bar, on the test modules
// loaded by the test program.
#include "qTarnelGUITestModules.h"

#include "qTarnelApplication.h"
#include "qTarnelModuleFactoryFilterModel.h"
#include "qTarnelModuleFinderDialog.h"
#include "qTarnelModulePanel.h"
#include "qTarnelModuleSelectorToolBar.h"
#include "qTarnelModulesListView.h"
#include "qTarnelModulesMenu.h"

#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <ctkCollapsibleButton.h>
#include <ctkFittedTextBrowser.h>
#include <ctkComboBox.h>
#include <ctkMenuComboBox.h>
#include <ctkSearchBox.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace
{
// The manager belongs to the application, so its modules are the same objects from one test to the
// next. What a test writes to one of them, such as Help, Title or Categories, stays there until it
// is written back.
qTarnelModuleManager* moduleManager()
{
  return qTarnelApplication::application()->moduleManager();
}

// The result is null when the manager has no such module or it is not a test module. Callers use
// the pointer without a check, so the name has to be that of a test module the test program has
// loaded.
qTarnelGUITestModule* testModule(const QString& name)
{
  return qobject_cast<qTarnelGUITestModule*>(moduleManager()->module(name));
}

// The module pointer is used before any check, so the name must be that of a loaded module. A
// widget that does not derive from qTarnelAbstractModuleWidget gives null, which callers such as
// widgetOf("Volumes")->isEntered() rely on not getting.
qTarnelAbstractModuleWidget* widgetOf(const QString& name)
{
  return dynamic_cast<qTarnelAbstractModuleWidget*>(moduleManager()->module(name)->widgetRepresentation());
}

/// The texts of a menu's entries, "-" for separators and "name>" for
/// submenus.
QStringList entries(const QMenu* menu)
{
  QStringList texts;
  for (QAction* action : menu->actions())
  {
    // Separators are tested before submenus, and the ">" keeps a category apart from a module
    // entry with the same text: a submenu "Filtering" gives "Filtering>", a module titled
    // "Filtering" would give "Filtering".
    texts << (action->isSeparator() ? QString("-") : action->menu() ? action->text() + ">" : action->text());
  }
  return texts;
}

// Searches the direct entries only and skips an entry that has the title but no submenu, so a
// module can share the title of a category. Nested categories are reached by nesting the calls,
// which needs the outer result to be non-null.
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

/// A free-standing module for the modules menu.
std::unique_ptr<qTarnelGUITestModule> makeModule(const QString& name, const QString& title,
  const QStringList& categories, int index = -1, bool builtIn = true)
{
  // The module is not registered with the module manager. The caller keeps the unique_ptr and
  // hands the menu the bare pointer, so the module has to stay alive while a test still works with
  // its entry.
  std::unique_ptr<qTarnelGUITestModule> module(new qTarnelGUITestModule);
  module->setName(name);
  module->Title = title;
  module->Categories = categories;
  // An index of -1, the default, leaves the place of the module to its title;
  // menuOrderWithinCategory shows that a module with index 5 is listed before modules left at -1.
  module->Index = index;
  module->setBuiltIn(builtIn);
  return module;
}

// The title becomes the display text and the name goes under ModuleNameRole, the role that
// shownNames() reads. The item is returned without an owner; appendRow() passes it to a
// QStandardItemModel, which deletes it.
QStandardItem* moduleItem(const QString& name, const QString& title)
{
  QStandardItem* item = new QStandardItem(title);
  item->setData(name, qTarnelModuleFactoryFilterModel::ModuleNameRole);
  return item;
}

// Walks the top-level rows of column 0 in the model's own order. On a filter model the result
// therefore shows both which rows pass and how they are ordered. It holds names, not titles:
// "Extra1" rather than "Extra one".
QStringList shownNames(const QAbstractItemModel* model)
{
  QStringList names;
  for (int row = 0; row < model->rowCount(); ++row)
  {
    names << model->index(row, 0).data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString();
  }
  return names;
}

// The value goes into the application's user settings and so outlasts the test that sets it, which
// is why init() turns it off again.
void setDeveloperMode(bool on)
{
  qTarnelApplication::application()->userSettings()->setValue("Developer/DeveloperMode", on);
}
} // namespace

// Qt Test runs the private slots as test functions in the order they are declared here, so a new
// test needs its declaration in this section as well as its body. The tests share the modules of
// the running application, and several of them end by giving back the values they changed.
class qTarnelModuleWidgetsTest : public QObject
{
  Q_OBJECT
private slots:
  void init();

  void modulePanelEntersOnce();
  void modulePanelSwitch();
  void modulePanelHelp();
  void modulePanelWithoutManager();

  void menuOrderWithinCategory();
  void menuBuiltInCategories();
  void menuTopLevelOrder();
  void menuCategoryTakenByModule();
  void menuHiddenAndTestingModules();
  void menuCurrentModule();
  void menuRemoveModuleAndCategory();
  void menuDuplicateActions();
  void menuFollowsModuleManager();

  // Qt Test ties this function to filterModelShowModules() by the "_data" ending and runs that
  // test once for every row added here. Renaming one of the two without the other breaks the link.
  void filterModelShowModules_data();
  void filterModelShowModules();
  void filterModelShowModulesSignal();
  void filterModelStates();
  void filterModelDrop();

  void listViewModules();
  void listViewMakesIconsAndHelpWhenAsked();
  void moduleActionIconIsMadeWhenFirstNeeded();
  void listViewCheckBoxesEditTheIgnoreList();
  void listViewEditsShownModules();

  void finderFilters();
  void finderPreselectsTheTitleTyped();
  void finderKeys();
  void finderDescription();

  void selectorHistory();
  void selectorHistoryLimit();
  void selectorMouseButtons();
  void selectorKeepsItsWidthForLongTitles();
  void selectorFinder();
  void selectorUnloadedModule();
  void selectorInMainWindow();
};

// Qt Test calls init() before each test function, and before each data row as well. It resets the
// two things that leak between tests: the log of enter and exit calls, and developer mode, which
// menuHiddenAndTestingModules() leaves switched on.
void qTarnelModuleWidgetsTest::init()
{
  qTarnelGUITestModuleConfig::calls().clear();
  setDeveloperMode(false);
}

//-----------------------------------------------------------------------------
// Module panel

void qTarnelModuleWidgetsTest::modulePanelEntersOnce()
{
  qTarnelModulePanel panel;
  panel.setModuleManager(moduleManager());
  // The spy is made before the first selection, so it counts that one too. The second selection of
  // the same module must add neither an enter call nor a signal, which leaves both counts at 1.
  QSignalSpy added(&panel, SIGNAL(moduleAdded(QString)));
  panel.setModule(QString("Volumes"));
  panel.setModule(QString("Volumes"));
  QCOMPARE(qTarnelGUITestModuleConfig::calls().count("enter:Volumes"), 1);
  QCOMPARE(added.count(), 1);
  QCOMPARE(panel.currentModuleName(), QString("Volumes"));
  QVERIFY(widgetOf("Volumes")->isEntered());
  // The panel shows the module's own widget by making it a child of the contents widget of its
  // scroll area, found here by its object name.
  QCOMPARE(widgetOf("Volumes")->parentWidget()->objectName(), QString("scrollAreaWidgetContents"));
  // Widgets delete their children when they are destroyed, and this widget is still wanted by
  // other tests. Selecting no module takes it out of the panel first; modulePanelSwitch() checks
  // that a module taken out has a widget without parent.
  panel.setModule(QString());
}

void qTarnelModuleWidgetsTest::modulePanelSwitch()
{
  qTarnelModulePanel panel;
  panel.setModuleManager(moduleManager());
  panel.setModule(QString("Volumes"));
  // Both signals write into one list, because separate spies would give the counts but not the
  // order between the two signals. The connections are made after Volumes was selected, so the
  // list holds the switch alone.
  QStringList events;
  connect(&panel, &qTarnelAbstractModulePanel::moduleRemoved,
    [&events](const QString& n) { events << "removed:" + n; });
  connect(&panel, &qTarnelAbstractModulePanel::moduleAdded, [&events](const QString& n) { events << "added:" + n; });
  // Drops the "enter:Volumes" entry of the first selection, so that the comparison below sees just
  // the calls made by the switch.
  qTarnelGUITestModuleConfig::calls().clear();
  panel.setModule(QString("Editor"));
  QCOMPARE(events, QStringList() << "removed:Volumes"
                                 << "added:Editor");
  // The old module has to be exited before the new one is entered, so that at no time two modules
  // of the panel are both entered.
  QCOMPARE(qTarnelGUITestModuleConfig::calls(), QStringList() << "exit:Volumes"
                                                              << "enter:Editor");
  qTarnelAbstractModuleWidget* volumes = widgetOf("Volumes");
  // After the switch the old widget still exists but has no parent, is hidden and is no longer
  // entered, so it can be put into a panel again later.
  QVERIFY(!volumes->parent());
  QVERIFY(volumes->isHidden());
  QVERIFY(!volumes->isEntered());
  // An unknown name removes the current module and adds none.
  panel.setModule(QString("NoSuchModule"));
  QVERIFY(!panel.currentModule());
  QCOMPARE(panel.currentModuleName(), QString());
  QVERIFY(!widgetOf("Editor")->isEntered());
}

void qTarnelModuleWidgetsTest::modulePanelHelp()
{
  qTarnelModulePanel panel;
  panel.setModuleManager(moduleManager());
  // The parts of the panel are looked up by object name, so a rename in the panel makes these
  // pointers null and stops the test at the check below.
  ctkCollapsibleButton* help = panel.findChild<ctkCollapsibleButton*>("HelpCollapsibleButton");
  ctkFittedTextBrowser* helpLabel = panel.findChild<ctkFittedTextBrowser*>("HelpLabel");
  ctkFittedTextBrowser* acknowledgement = panel.findChild<ctkFittedTextBrowser*>("AcknowledgementLabel");
  QVERIFY(help && helpLabel && acknowledgement);
  // In button texts Qt reads a single ampersand as the mark of a shortcut key; the doubled one is
  // shown as one plain ampersand.
  QCOMPARE(help->text(), QString("Help && Acknowledgement"));
  QVERIFY(help->collapsed());
  QCOMPARE(panel.windowTitle(), QString("Module Panel"));

  // An empty help text hides the whole collapsible section, not just the help label in it.
  testModule("Editor")->Help = "";
  panel.setModule(QString("Editor"));
  QVERIFY(help->isHidden());

  qTarnelGUITestModule* volumes = testModule("Volumes");
  // The C++ literal holds a backslash followed by the letter n, two characters and not a line
  // break. The panel has to turn them into a real line break, which the comparison of the plain
  // text below expects.
  volumes->Help = "First line\\nsecond line";
  volumes->Contributors = QStringList() << "Ann Able"
                                        << "Bob Baker";
  panel.setModule(QString("Volumes"));
  QVERIFY(!help->isHidden());
  QCOMPARE(helpLabel->toPlainText(), QString("First line\nsecond line"));
  const QString acknowledgementHtml = acknowledgement->toHtml();
  QVERIFY(acknowledgement->toPlainText().contains("Thanks to the test suite."));
  QVERIFY(acknowledgement->toPlainText().contains("Contributors: Ann Able, Bob Baker"));
  // These checks look for the exact spelling in which Qt's rich text writer puts out the styles,
  // with a space after the colon for the underline and none for the italics.
  QVERIFY(acknowledgementHtml.contains("text-decoration: underline"));
  QVERIFY(acknowledgementHtml.contains("font-style:italic"));
  QVERIFY(!acknowledgementHtml.contains("module://logo.png"));

  // The switch has to win over the content: Volumes has a help text, yet the section stays hidden
  // even when the module is taken out and selected again, until the switch is turned back on.
  panel.setHelpAndAcknowledgmentVisible(false);
  QVERIFY(help->isHidden());
  panel.setModule(QString());
  panel.setModule(QString("Volumes"));
  QVERIFY(help->isHidden());
  panel.setHelpAndAcknowledgmentVisible(true);
  QVERIFY(!help->isHidden());

  // A logo comes first in the acknowledgement tab.
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  volumes->Logo = logo;
  // Selecting no module first makes the next selection a real change. Asking for the module
  // already shown does not enter it again, as modulePanelEntersOnce() checks, so the new logo
  // might go unread.
  panel.setModule(QString());
  panel.setModule(QString("Volumes"));
  QVERIFY(acknowledgement->toHtml().contains("module://logo.png"));
  // Volumes is shared with the other tests, so its logo, help and contributors are emptied again
  // before the panel lets go of it.
  volumes->Logo = QImage();
  volumes->Help.clear();
  volumes->Contributors.clear();
  panel.setModule(QString());
}

void qTarnelModuleWidgetsTest::modulePanelWithoutManager()
{
  qTarnelModulePanel panel;
  // This overload takes the module itself, so no manager is needed to look up a name.
  panel.setModule(moduleManager()->module("Volumes"));
  QCOMPARE(panel.currentModuleName(), QString("Volumes"));
  // With no manager set, removeAllModules() leaves the current module in place. Passing a null
  // module is what takes it out.
  panel.removeAllModules();
  QCOMPARE(panel.currentModuleName(), QString("Volumes"));
  panel.setModule(static_cast<qTarnelAbstractCoreModule*>(nullptr));
  QVERIFY(!panel.currentModule());
  QVERIFY(panel.minimumSizeHint().width() > 0);
}

//-----------------------------------------------------------------------------
// Modules menu

void qTarnelModuleWidgetsTest::menuOrderWithinCategory()
{
  // Locals are destroyed in reverse order, so the modules declared below go before the menu does.
  // The menu has to cope with entries whose modules are gone by then.
  qTarnelModulesMenu menu;
  auto alpha = makeModule("Alpha", "Alpha", QStringList() << "Cat");
  auto beta = makeModule("Beta", "beta", QStringList() << "Cat");
  auto indexed = makeModule("Indexed", "b", QStringList() << "Cat", 5);
  auto plainA = makeModule("PlainA", "A", QStringList() << "Cat");
  // The modules are added in an order that differs from the expected one, so the result can come
  // only from the sorting. By title alone "b" would stand between "Alpha" and "beta"; its index of
  // 5 moves it to the front.
  menu.addModule(beta.get());
  menu.addModule(alpha.get());
  menu.addModule(plainA.get());
  menu.addModule(indexed.get());
  QMenu* category = submenu(&menu, "Cat");
  QVERIFY(category);
  // Index 5 first, then the titles ignoring case.
  QCOMPARE(entries(category), QStringList() << "b"
                                            << "A"
                                            << "Alpha"
                                            << "beta");
  // A module with the empty category is listed at the top, before the separators.
  auto top = makeModule("Top", "Top level", QStringList() << "");
  // A list holding one empty string means the top level of the menu. That is not the same as an
  // empty list, which gives the module no entry at all, as menuHiddenAndTestingModules() checks.
  menu.addModule(top.get());
  QCOMPARE(entries(&menu).first(), QString("Top level"));
}

void qTarnelModuleWidgetsTest::menuBuiltInCategories()
{
  qTarnelModulesMenu menu;
  // The dot separates levels: "Filtering.Denoising" makes a submenu "Denoising" inside
  // "Filtering". Both are made for this module, before any module sits directly in "Filtering".
  auto denoise = makeModule("Denoise", "Denoise", QStringList() << "Filtering.Denoising");
  auto smooth = makeModule("Smooth", "Smooth", QStringList() << "Filtering");
  menu.addModule(denoise.get());
  menu.addModule(smooth.get());
  // The two separators are there even though nothing stands above or between them. They mark off
  // the places for top-level modules and for categories of extensions.
  QCOMPARE(entries(&menu), QStringList() << "-"
                                         << "-"
                                         << "Filtering>");
  QMenu* filtering = submenu(&menu, "Filtering");
  // Smooth was added after the Denoising submenu existed and still comes first, so modules are
  // placed above subcategories whatever the order of adding.
  QCOMPARE(entries(filtering), QStringList() << "Smooth"
                                             << "Denoising>");
  QCOMPARE(entries(submenu(filtering, "Denoising")), QStringList() << "Denoise");
  // The mark sits on the action that stands for the submenu in its parent menu, not on the QMenu
  // itself.
  QVERIFY(filtering->menuAction()->property("builtIn").toBool());
}

void qTarnelModuleWidgetsTest::menuTopLevelOrder()
{
  qTarnelModulesMenu menu;
  auto unlisted = makeModule("Zed", "Zed", QStringList() << "Zeta");
  auto filtering = makeModule("F", "F", QStringList() << "Filtering");
  auto segmentation = makeModule("S", "S", QStringList() << "Segmentation");
  // The index is given as -1 only to reach the last argument, which makes the module, and with it
  // the new category, not built in.
  auto extension = makeModule("E", "E", QStringList() << "My Extension", -1, false);
  // Filtering is added before Segmentation but is expected after it, so the place comes from
  // topLevelCategoryOrder() and not from the order of adding. "Zeta" is not in that list and goes
  // to the end.
  menu.addModule(filtering.get());
  menu.addModule(segmentation.get());
  menu.addModule(extension.get());
  menu.addModule(unlisted.get());
  // Listed built-in categories in list order, then unlisted ones; a category
  // of an extension that no built-in category is placed before goes between
  // the separators.
  QCOMPARE(entries(&menu), QStringList() << "-"
                                         << "My Extension>"
                                         << "-"
                                         << "Segmentation>"
                                         << "Filtering>"
                                         << "Zeta>");
  QVERIFY(!submenu(&menu, "My Extension")->menuAction()->property("builtIn").toBool());
  // Size, first and last entry pin down the default list, so a change to that list has to be
  // matched here.
  QCOMPARE(menu.topLevelCategoryOrder().size(), 15);
  QCOMPARE(menu.topLevelCategoryOrder().first(), QString("Wizards"));
  QCOMPARE(menu.topLevelCategoryOrder().last(), QString("Testing"));
}

void qTarnelModuleWidgetsTest::menuCategoryTakenByModule()
{
  qTarnelModulesMenu menu;
  // With the empty category the title "Tools" becomes a plain entry at the top level, which blocks
  // a submenu of the same name.
  auto taken = makeModule("Taken", "Tools", QStringList() << "");
  auto inTools = makeModule("InTools", "Hammer", QStringList() << "Tools");
  menu.addModule(taken.get());
  // The expectation has to be set before the call that prints the warning. It also works as a
  // check: Qt Test fails the test if the announced message does not appear.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to add module \"InTools\" to the menu \"Tools\" "
                                                        "because this string is already used as module name."));
  menu.addModule(inTools.get());
  // The module is not lost when its category cannot be made: its entry lands one level up, at the
  // top, sorted by title, so "Hammer" comes before "Tools". Only the first two entries are
  // compared, leaving out the separators.
  QCOMPARE(entries(&menu).mid(0, 2), QStringList() << "Hammer"
                                                   << "Tools");
}

void qTarnelModuleWidgetsTest::menuHiddenAndTestingModules()
{
  qTarnelModulesMenu menu;
  auto hidden = makeModule("Hidden", "Hidden", QStringList() << "Cat");
  // Turning off the creation of a widget is what makes isHidden() true for this module, and the
  // menu goes by isHidden().
  hidden->setWidgetRepresentationCreationEnabled(false);
  QVERIFY(hidden->isHidden());
  menu.addModule(hidden.get());
  QVERIFY(!menu.moduleAction("Hidden"));
  // The first addModule() left no entry for the module, so after the setting is changed the test
  // adds the module once more to see it accepted.
  menu.setShowHiddenModules(true);
  menu.addModule(hidden.get());
  QVERIFY(menu.moduleAction("Hidden"));

  // Being a testing module is a matter of the category: its top level is "Testing", and the menu
  // accepts it only in developer mode. The test changes nothing else between the two calls for
  // this module.
  auto testing = makeModule("Tester", "Tester", QStringList() << "Testing.Core");
  auto uncategorized = makeModule("NoCategory", "No category", QStringList());
  menu.addModule(testing.get());
  menu.addModule(uncategorized.get());
  QVERIFY(!menu.moduleAction("Tester"));
  QVERIFY(!menu.moduleAction("NoCategory"));
  setDeveloperMode(true);
  menu.addModule(testing.get());
  QVERIFY(menu.moduleAction("Tester"));
  QVERIFY(submenu(submenu(&menu, "Testing"), "Core"));
  // A module without category gets no entry in any case.
  menu.addModule(uncategorized.get());
  QVERIFY(!menu.moduleAction("NoCategory"));

  // Not a GUI module.
  QTest::ignoreMessage(QtWarningMsg, "A module needs a QAction to be handled by qTarnelModulesMenu");
  // A null pointer takes the same way as a module without a QAction: the menu prints the warning
  // expected above and adds nothing.
  menu.addModule(static_cast<qTarnelAbstractCoreModule*>(nullptr));
}

void qTarnelModuleWidgetsTest::menuCurrentModule()
{
  qTarnelModulesMenu menu;
  QSignalSpy changed(&menu, SIGNAL(currentModuleChanged(QString)));
  // A name can be chosen before its module is listed. The menu remembers it and currentModule()
  // returns it, but the signal waits until addModule() brings the module in.
  menu.setCurrentModule("Later");
  QCOMPARE(changed.count(), 0);
  QCOMPARE(menu.currentModule(), QString("Later"));
  auto later = makeModule("Later", "Later", QStringList() << "Cat");
  menu.addModule(later.get());
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).toString(), QString("Later"));
  menu.setCurrentModule("");
  QCOMPARE(changed.count(), 2);
  // In Qt a null and an empty QString compare as equal, so this accepts either one as the argument
  // for no module.
  QCOMPARE(changed.at(1).at(0).toString(), QString());
  menu.setCurrentModule("");
  QCOMPARE(changed.count(), 2);
  // Choosing by title gives the third signal.
  menu.setCurrentModuleByTitle("Later");
  QCOMPARE(menu.currentModule(), QString("Later"));
  // A category title changes nothing.
  menu.setCurrentModuleByTitle("Cat");
  QCOMPARE(menu.currentModule(), QString("Later"));
  menu.setCurrentModuleByTitle("Nothing");
  // The count is still 3, so neither the category title nor the unknown title above has sent a
  // signal.
  QCOMPARE(changed.count(), 3);
}

void qTarnelModuleWidgetsTest::menuRemoveModuleAndCategory()
{
  qTarnelModulesMenu menu;
  auto twice = makeModule("Twice", "Twice",
    QStringList() << "One"
                  << "Two");
  auto denoise = makeModule("Denoise", "Denoise", QStringList() << "Filtering.Denoising");
  menu.addModule(twice.get());
  menu.addModule(denoise.get());
  // One call removes one listing. The module stands in two categories, so its action can still be
  // found after the first call and is gone after the second; a third call has nothing left to
  // remove and returns false.
  QVERIFY(menu.removeModule(twice.get()));
  QVERIFY(menu.moduleAction("Twice"));
  QVERIFY(menu.removeModule(twice.get()));
  QVERIFY(!menu.moduleAction("Twice"));
  QVERIFY(!menu.removeModule(twice.get()));
  // The emptied categories stay.
  QVERIFY(submenu(&menu, "One"));

  // The dotted path names just the last level for removal, so "Filtering" itself stays. Unknown
  // names return false both at the top level and inside an existing category.
  QVERIFY(menu.removeCategory("Filtering.Denoising"));
  QVERIFY(submenu(&menu, "Filtering"));
  QVERIFY(!submenu(submenu(&menu, "Filtering"), "Denoising"));
  QVERIFY(!menu.removeCategory("Nope"));
  QVERIFY(!menu.removeCategory("Filtering.Nope"));
  QVERIFY(menu.removeCategory("Filtering"));
  QVERIFY(!submenu(&menu, "Filtering"));
}

void qTarnelModuleWidgetsTest::menuDuplicateActions()
{
  qTarnelModulesMenu menu;
  menu.setDuplicateActions(true);
  auto twice = makeModule("Twice", "Twice",
    QStringList() << "One"
                  << "Two",
    3);
  menu.addModule(twice.get());
  // With duplicate actions on, moduleAction() returns the menu's copy and not the module's own
  // action. The copy carries the module name in its data and the index as a property, so it can be
  // told apart and sorted without the module.
  QAction* entry = menu.moduleAction("Twice");
  QVERIFY(entry);
  QVERIFY(entry != twice->action());
  QCOMPARE(entry->data().toString(), QString("Twice"));
  QCOMPARE(entry->property("index").toInt(), 3);
  // One copy in both categories.
  QCOMPARE(submenu(&menu, "Two")->actions().first(), entry);
  QSignalSpy changed(&menu, SIGNAL(currentModuleChanged(QString)));
  // Triggering the copy has to select the module just as its own action would, by means of the
  // name stored in the copy.
  entry->trigger();
  QCOMPARE(menu.currentModule(), QString("Twice"));
}

void qTarnelModuleWidgetsTest::menuFollowsModuleManager()
{
  qTarnelModulesMenu menu;
  // The name is set while the menu is still empty, so it is only remembered. Setting the manager
  // fills the menu, and the signal comes when Editor is listed.
  menu.setCurrentModule("Editor");
  QSignalSpy changed(&menu, SIGNAL(currentModuleChanged(QString)));
  menu.setModuleManager(moduleManager());
  QCOMPARE(menu.moduleManager(), moduleManager());
  QVERIFY(menu.moduleAction("Volumes"));
  QVERIFY(submenu(&menu, "Segmentation"));
  QVERIFY(submenu(&menu, "Informatics"));
  // The remembered module was selected when its module was listed.
  QCOMPARE(changed.count(), 1);
  QCOMPARE(menu.currentModule(), QString("Editor"));
  // A new manager clears the entries; the current name stays.
  menu.setModuleManager(nullptr);
  QVERIFY(!menu.moduleAction("Volumes"));
  // Only the two fixed separators are left; the categories go together with the module entries.
  QCOMPARE(entries(&menu), QStringList() << "-"
                                         << "-");
  QCOMPARE(menu.currentModule(), QString("Editor"));
}

//-----------------------------------------------------------------------------
// Module factory filter model

void qTarnelModuleWidgetsTest::filterModelShowModules_data()
{
  // The column names and types have to match the QFETCH lines of the test, which look the values
  // up by name.
  QTest::addColumn<QStringList>("show");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("all") << QStringList()
                       << (QStringList() << "A"
                                         << "AB"
                                         << "C++"
                                         << "Cxx"
                                         << "a.b"
                                         << "aXb");
  // The list sets the order as well as the choice: AB is the second source row and A the first,
  // yet AB is expected first.
  QTest::newRow("order") << (QStringList() << "AB"
                                           << "A")
                         << (QStringList() << "AB"
                                           << "A");
  // Names have to match as a whole; AB begins with A but must not pass.
  QTest::newRow("prefix") << (QStringList() << "A") << (QStringList() << "A");
  // The plus sign and the dot have a meaning in regular expressions but are plain characters here:
  // "C++" must find itself and not Cxx, and "a.b" must not let aXb through.
  QTest::newRow("plus") << (QStringList() << "C++") << (QStringList() << "C++");
  QTest::newRow("dot") << (QStringList() << "a.b") << (QStringList() << "a.b");
  // The match is case-sensitive, so "ab" does not find AB and no row is left.
  QTest::newRow("case") << (QStringList() << "ab") << QStringList();
}

void qTarnelModuleWidgetsTest::filterModelShowModules()
{
  QFETCH(QStringList, show);
  QFETCH(QStringList, expected);
  // The source is declared before the filter so that it is destroyed after it; the filter keeps
  // just a pointer to the source.
  QStandardItemModel source;
  for (const char* name : { "A", "AB", "C++", "Cxx", "a.b", "aXb" })
  {
    source.appendRow(moduleItem(name, name));
  }
  qTarnelModuleFactoryFilterModel filter;
  filter.setSourceModel(&source);
  // This name fits no row, so every row is hidden at first. Even the empty list of the data row
  // "all" is then a real change, and the filter has to bring the rows back.
  filter.setShowModules(QStringList() << "placeholder");
  filter.setShowModules(show);
  QCOMPARE(shownNames(&filter), expected);
}

void qTarnelModuleWidgetsTest::filterModelShowModulesSignal()
{
  QStandardItemModel source;
  source.appendRow(moduleItem("A", "a"));
  source.appendRow(moduleItem("B", "b"));
  qTarnelModuleFactoryFilterModel filter;
  filter.setSourceModel(&source);
  QSignalSpy changed(&filter, SIGNAL(showModulesChanged(QStringList)));
  filter.setShowModules(QStringList() << "B");
  filter.setShowModules(QStringList() << "B");
  // Setting an equal list again sends no signal.
  QCOMPARE(changed.count(), 1);
  filter.setShowModules(QStringList());
  QCOMPARE(shownNames(&filter), QStringList() << "A"
                                              << "B");
  // By default an empty list means no restriction, so both rows were shown above. With this option
  // an empty list means that nothing is shown.
  filter.setHideAllWhenShowModulesIsEmpty(true);
  filter.setShowModules(QStringList() << "A");
  filter.setShowModules(QStringList());
  QCOMPARE(filter.rowCount(), 0);
  // The four signals are for B, the empty list, A and the empty list again. The repeated B and the
  // change of the option add none.
  QCOMPARE(changed.count(), 4);
}

void qTarnelModuleWidgetsTest::filterModelStates()
{
  QStandardItemModel source;
  // The filter reads the state of a module from its row alone: the check state tells to load from
  // to ignore, the text colour tells ignored (gray) from failed (red), and three roles mark
  // built-in, testing and hidden modules.
  QStandardItem* toLoad = moduleItem("ToLoad", "to load");
  toLoad->setCheckState(Qt::Checked);
  QStandardItem* toIgnore = moduleItem("ToIgnore", "to ignore");
  toIgnore->setCheckState(Qt::Unchecked);
  toIgnore->setForeground(QBrush(Qt::gray));
  QStandardItem* failed = moduleItem("Failed", "failed");
  failed->setCheckState(Qt::Checked);
  failed->setForeground(QBrush(Qt::red));
  QStandardItem* builtIn = moduleItem("BuiltIn", "built in");
  builtIn->setCheckState(Qt::Checked);
  builtIn->setData(true, qTarnelModuleFactoryFilterModel::IsBuiltInRole);
  QStandardItem* testing = moduleItem("Testing", "testing");
  testing->setCheckState(Qt::Checked);
  testing->setData(true, qTarnelModuleFactoryFilterModel::IsTestingRole);
  QStandardItem* hidden = moduleItem("Hidden", "hidden");
  hidden->setCheckState(Qt::Checked);
  hidden->setData(true, qTarnelModuleFactoryFilterModel::IsHiddenRole);
  for (QStandardItem* item : { toLoad, toIgnore, failed, builtIn, testing, hidden })
  {
    source.appendRow(item);
  }
  qTarnelModuleFactoryFilterModel filter;
  filter.setSourceModel(&source);
  QCOMPARE(filter.rowCount(), 6);
  // To load means checked, so this hides the five checked rows, among them the failed one, and
  // leaves only the unchecked row.
  filter.setShowToLoad(false);
  QCOMPARE(shownNames(&filter), QStringList() << "ToIgnore");
  // Each switch is set back before the next one is tried, so that a missing row can be traced to
  // one switch.
  filter.setShowToLoad(true);
  filter.setShowToIgnore(false);
  QCOMPARE(filter.rowCount(), 5);
  filter.setShowToIgnore(true);
  // Loaded is judged by the colour: the four rows without one (ToLoad, BuiltIn, Testing, Hidden)
  // go, while the gray and the red row stay.
  filter.setShowLoaded(false);
  QCOMPARE(shownNames(&filter), QStringList() << "ToIgnore"
                                              << "Failed");
  filter.setShowLoaded(true);
  filter.setShowIgnored(false);
  QVERIFY(!shownNames(&filter).contains("ToIgnore"));
  filter.setShowIgnored(true);
  filter.setShowFailed(false);
  QVERIFY(!shownNames(&filter).contains("Failed"));
  filter.setShowFailed(true);
  // These three switches are turned off together. Each of the roles is set on one row, so three of
  // the six rows are left.
  filter.setShowBuiltIn(false);
  filter.setShowTesting(false);
  filter.setShowHidden(false);
  QCOMPARE(shownNames(&filter), QStringList() << "ToLoad"
                                              << "ToIgnore"
                                              << "Failed");
  QCOMPARE(filter.supportedDropActions(), Qt::CopyAction);
}

void qTarnelModuleWidgetsTest::filterModelDrop()
{
  QStandardItemModel source;
  for (const char* name : { "M1", "M2", "M3", "M4", "X", "Y" })
  {
    source.appendRow(moduleItem(name, name));
  }
  qTarnelModuleFactoryFilterModel filter;
  filter.setSourceModel(&source);
  // X and Y are in the source but not in the list, so they are hidden until the drop adds their
  // names.
  filter.setShowModules(QStringList() << "M1"
                                      << "M2"
                                      << "M3"
                                      << "M4");

  // The dragged rows, as another modules list writes them.
  QStandardItemModel dragged;
  dragged.appendRow(moduleItem("X", "X"));
  dragged.appendRow(moduleItem("Y", "Y"));
  // mimeData() packs the data of the rows, among it the module name, into a new object that
  // belongs to the caller, hence the unique_ptr.
  std::unique_ptr<QMimeData> data(dragged.mimeData(QModelIndexList() << dragged.index(0, 0) << dragged.index(1, 0)));
  // A move is refused before anything changes. The same data is accepted as a copy below, and the
  // result there has X and Y only once.
  QVERIFY(!filter.dropMimeData(data.get(), Qt::MoveAction, -1, -1, filter.index(2, 0)));
  // Row and column of -1 with a valid index mean a drop onto that item. Row 2 is M3, so the names
  // are inserted in front of it in the order in which they were dragged.
  QVERIFY(filter.dropMimeData(data.get(), Qt::CopyAction, -1, -1, filter.index(2, 0)));
  QCOMPARE(filter.showModules(), QStringList() << "M1"
                                               << "M2"
                                               << "X"
                                               << "Y"
                                               << "M3"
                                               << "M4");
  QCOMPARE(shownNames(&filter), filter.showModules());

  // A module already listed moves.
  QStandardItemModel again;
  again.appendRow(moduleItem("M4", "M4"));
  std::unique_ptr<QMimeData> moved(again.mimeData(QModelIndexList() << again.index(0, 0)));
  // An invalid index means a drop on no item, which puts the names at the front. M4 is taken from
  // its old place at the end, so the list still has six names.
  QVERIFY(filter.dropMimeData(moved.get(), Qt::CopyAction, -1, -1, QModelIndex()));
  QCOMPARE(filter.showModules(), QStringList() << "M4"
                                               << "M1"
                                               << "M2"
                                               << "X"
                                               << "Y"
                                               << "M3");

  // Damaged data changes nothing.
  QMimeData damaged;
  // The length is given explicitly because the data contains zero bytes; without it QByteArray
  // would end the text at the first one.
  damaged.setData("application/x-qstandarditemmodeldatalist", QByteArray("\x00\x00\x00\x01\xff\xff", 6));
  QVERIFY(!filter.dropMimeData(&damaged, Qt::CopyAction, -1, -1, QModelIndex()));
  QCOMPARE(filter.showModules().size(), 6);
}

//-----------------------------------------------------------------------------
// Modules list view

void qTarnelModuleWidgetsTest::listViewModules()
{
  qTarnelModulesListView view;
  QVERIFY(view.modules().isEmpty());
  // The view can be used before it has a factory manager: it has a model, only without rows.
  QCOMPARE(view.model()->rowCount(), 0);
  qTarnelModuleFactoryManager* factoryManager = moduleManager()->factoryManager();
  testModule("Volumes")->Help = "Line one\\nline two";
  view.setFactoryManager(factoryManager);
  QCOMPARE(view.factoryManager(), factoryManager);
  QVERIFY(view.modules().contains("Volumes"));
  QVERIFY(view.modules().contains("Extra6"));
  QCOMPARE(view.model()->rowCount(), view.modules().size());
  // The row number depends on the sorting, so the row is looked up by its module name. The search
  // starts at row 0 and stops after one exact hit.
  const QModelIndexList found = view.model()->match(view.model()->index(0, 0),
    qTarnelModuleFactoryFilterModel::ModuleNameRole, "Volumes", 1, Qt::MatchExactly);
  QCOMPARE(found.size(), 1);
  const QModelIndex volumes = found.first();
  QCOMPARE(volumes.data(Qt::DisplayRole).toString(), QString("Volumes"));
  // The tool tip starts with the title and the name in brackets, and the backslash and n in the
  // help text have become a <br>. Volumes has the same title and name, so the word appears twice
  // here and in TitleAndNameRole.
  QVERIFY(volumes.data(Qt::ToolTipRole).toString().startsWith("Volumes (Volumes)<br><br>Line one<br>line two"));
  QCOMPARE(volumes.data(qTarnelModuleFactoryFilterModel::TitleAndNameRole).toString(), QString("Volumes Volumes"));
  QVERIFY(volumes.data(qTarnelModuleFactoryFilterModel::FullTextSearchRole).toString().contains("Thanks to the"));
  // Loaded: no colour of its own; check boxes off: no check state.
  QVERIFY(!volumes.data(Qt::ForegroundRole).isValid());
  QVERIFY(!volumes.data(Qt::CheckStateRole).isValid());
  const QModelIndex measures = view.model()
                                 ->match(view.model()->index(0, 0), qTarnelModuleFactoryFilterModel::ModuleNameRole,
                                   "Measures", 1, Qt::MatchExactly)
                                 .first();
  // Measures depends on Volumes, and the tool tip closes with the list of required modules.
  // listViewCheckBoxesEditTheIgnoreList() builds on the same dependency.
  QVERIFY(measures.data(Qt::ToolTipRole).toString().endsWith("<br><br>Requires: Volumes"));
  // Rows sorted by title ignoring case.
  QCOMPARE(view.model()->index(0, 0).data().toString(), QString("Data"));
  testModule("Volumes")->Help.clear();
}

void qTarnelModuleWidgetsTest::listViewMakesIconsAndHelpWhenAsked()
{
  qTarnelModuleFactoryManager* factoryManager = moduleManager()->factoryManager();
  qTarnelGUITestModule* volumes = testModule("Volumes");
  QPixmap red(16, 16);
  red.fill(Qt::red);
  volumes->Icon = QIcon(red);
  volumes->Help = "First help";
  // Other tests use this module too, so the counters are set to zero right before the view is made
  // and count only what the view asks for.
  volumes->IconCalls = 0;
  volumes->HelpCalls = 0;
  qTarnelModulesListView view;
  view.setFactoryManager(factoryManager);
  // The slot is called by name through the meta-object system. The call returns false when there
  // is no slot with this name and argument, so the check also notices a renamed slot.
  QVERIFY(QMetaObject::invokeMethod(&view, "updateModule", Q_ARG(QString, "Volumes")));
  // Listing, refreshing and sorting the rows asks the module for neither.
  QCOMPARE(volumes->IconCalls, 0);
  QCOMPARE(volumes->HelpCalls, 0);
  // A persistent index follows its row when rows are sorted or filtered. The row is used across
  // several updates and filter changes below, where a plain index could point to the wrong place.
  const QPersistentModelIndex row = view.model()
                                      ->match(view.model()->index(0, 0),
                                        qTarnelModuleFactoryFilterModel::ModuleNameRole, "Volumes", 1, Qt::MatchExactly)
                                      .first();
  QCOMPARE(row.data().toString(), QString("Volumes"));
  // The icon is the module's, made once.
  const QIcon icon = row.data(Qt::DecorationRole).value<QIcon>();
  // Equal cache keys mean that the row gives out the module's own icon data and not a copy that
  // merely looks the same.
  QCOMPARE(icon.cacheKey(), volumes->Icon.cacheKey());
  QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().cacheKey(), volumes->Icon.cacheKey());
  QCOMPARE(volumes->IconCalls, 1);
  QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith("Volumes (Volumes)<br><br>First help"));
  // The repetition is intended: the second request has to be answered from the stored text, so
  // that HelpCalls is 1 afterwards.
  QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith("Volumes (Volumes)<br><br>First help"));
  QCOMPARE(volumes->HelpCalls, 1);

  // A changed module is read again when a shown row is next asked, and the
  // list is told, so that a shown row is painted again.
  volumes->Help = "Second help";
  // The spy listens to the model the view shows, not to the source, because that is the one whose
  // signal gets shown rows repainted.
  QSignalSpy changed(view.model(), SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));
  QVERIFY(QMetaObject::invokeMethod(&view, "updateModule", Q_ARG(QString, "Volumes")));
  QVERIFY(changed.count() >= 1);
  QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith("Volumes (Volumes)<br><br>Second help"));
  QVERIFY(row.data(qTarnelModuleFactoryFilterModel::FullTextSearchRole).toString().contains("Second help"));
  QCOMPARE(row.data(Qt::DecorationRole).value<QIcon>().cacheKey(), volumes->Icon.cacheKey());
  // The icon itself has not changed, but the update drops what was stored, so the next request
  // asks the module a second time.
  QCOMPARE(volumes->IconCalls, 2);

  // Searching in all the text finds words of the help and of the thanks.
  view.filterModel()->setFilterRole(qTarnelModuleFactoryFilterModel::FullTextSearchRole);
  view.filterModel()->setFilterFixedString("Second help");
  QCOMPARE(view.model()->rowCount(), 1);
  QCOMPARE(view.model()->index(0, 0).data(qTarnelModuleFactoryFilterModel::ModuleNameRole).toString(),
    QString("Volumes"));
  view.filterModel()->setFilterFixedString("Thanks to the test suite");
  QVERIFY(view.model()->rowCount() > 1);
  view.filterModel()->setFilterFixedString(QString());

  // A value set on the row stands until the module is given again.
  const QModelIndex sourceRow = view.filterModel()->mapToSource(row);
  QStandardItem* item = qobject_cast<const QStandardItemModel*>(sourceRow.model())->itemFromIndex(sourceRow);
  QVERIFY(item);
  item->setToolTip("Set from outside");
  QCOMPARE(row.data(Qt::ToolTipRole).toString(), QString("Set from outside"));
  QVERIFY(QMetaObject::invokeMethod(&view, "updateModule", Q_ARG(QString, "Volumes")));
  QVERIFY(row.data(Qt::ToolTipRole).toString().startsWith("Volumes (Volumes)<br><br>Second help"));

  volumes->Icon = QIcon();
  volumes->Help.clear();
}

void qTarnelModuleWidgetsTest::moduleActionIconIsMadeWhenFirstNeeded()
{
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(QColor(10, 200, 30));
  // A module of its own instead of the shared one: its action has not been made yet, and its count
  // of icon requests is not touched by other tests.
  std::unique_ptr<qTarnelGUITestModule> module(new qTarnelGUITestVolumesModule);
  module->Icon = QIcon(QPixmap::fromImage(image));
  QAction* action = module->action();
  QVERIFY(action);
  QCOMPARE(module->action(), action);
  QCOMPARE(action->text(), QString("Volumes"));
  // Making the action, and a menu holding it, reads no icon.
  QMenu menu;
  menu.addAction(action);
  // Copied while the icon has not been read yet. The painting below uses this copy to check that
  // copies share the one reading.
  QIcon copy = action->icon();
  QCOMPARE(module->IconCalls, 0);
  // Drawn, measured or tested: the module's own icon, read once.
  QVERIFY(!action->icon().isNull());
  QCOMPARE(module->IconCalls, 1);
  QCOMPARE(action->icon().availableSizes(), module->Icon.availableSizes());
  // A request for 64 by 64 returns 16 by 16: an icon gives its largest pixmap and does not scale
  // it up.
  QCOMPARE(action->icon().actualSize(QSize(64, 64)), QSize(16, 16));
  // Images of different formats can differ though they look the same, so the pixmap is brought to
  // the format of the original before the comparison.
  QCOMPARE(action->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32), image);
  QImage painted(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined content, so it is cleared before the icon is painted on it.
  painted.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is compared, as an image should not be
    // read while a painter is still active on it.
    QPainter painter(&painted);
    copy.paint(&painter, QRect(0, 0, 16, 16));
  }
  QCOMPARE(painted, image);
  QCOMPARE(module->IconCalls, 1);
  // A copy changed on its own keeps the module's pixmaps and adds its own.
  QPixmap large(32, 32);
  large.fill(Qt::blue);
  // The change has to detach the copy: it then has two sizes, 16 and 32, while the icon of the
  // action keeps its single one.
  copy.addPixmap(large);
  QCOMPARE(copy.availableSizes().size(), 2);
  QCOMPARE(action->icon().availableSizes().size(), 1);

  // A module without an icon of its own gives an empty one, and a module
  // gone gives an empty icon instead of a dangling one.
  std::unique_ptr<qTarnelGUITestModule> other(new qTarnelGUITestEditorModule);
  // This icon is kept without being read, so it first has to look for its module after the module
  // has been destroyed.
  QIcon kept = other->action()->icon();
  other->Icon = QIcon();
  other.reset();
  QVERIFY(kept.isNull());
  QVERIFY(kept.availableSizes().isEmpty());
}

void qTarnelModuleWidgetsTest::listViewCheckBoxesEditTheIgnoreList()
{
  qTarnelModuleFactoryManager* factoryManager = moduleManager()->factoryManager();
  // The ignore list belongs to the shared factory manager, so it is saved here and put back at the
  // end of the check box part.
  const QStringList ignoredBefore = factoryManager->modulesToIgnore();
  qTarnelModulesListView view;
  view.setCheckBoxVisible(true);
  view.setFactoryManager(factoryManager);
  QCOMPARE(view.uncheckedModules(), QStringList());
  QVERIFY(view.checkedModules().contains("Volumes"));
  // Unchecking a module unchecks the modules that need it.
  view.setUncheckedModules(QStringList() << "Volumes");
  QVERIFY(factoryManager->modulesToIgnore().contains("Volumes"));
  QVERIFY(factoryManager->modulesToIgnore().contains("Measures"));
  QVERIFY(view.uncheckedModules().contains("Measures"));
  // Checking a module checks the modules it needs.
  const QModelIndex measures = view.model()
                                 ->match(view.model()->index(0, 0), qTarnelModuleFactoryFilterModel::ModuleNameRole,
                                   "Measures", 1, Qt::MatchExactly)
                                 .first();
  // Works in the other direction: checking Measures also takes Volumes off the ignore list, since
  // Measures cannot be loaded without it. Setting the check state through the model is what a
  // click on the check box does.
  QVERIFY(view.model()->setData(measures, Qt::Checked, Qt::CheckStateRole));
  QVERIFY(!factoryManager->modulesToIgnore().contains("Measures"));
  QVERIFY(!factoryManager->modulesToIgnore().contains("Volumes"));
  factoryManager->setModulesToIgnore(ignoredBefore);

  // Without check boxes, hiding modules to ignore hides every row.
  qTarnelModulesListView plain;
  plain.setFactoryManager(factoryManager);
  // Rows without check boxes have no check state, as listViewModules() checks, and the filter
  // counts them as to ignore rather than to load.
  plain.filterModel()->setShowToIgnore(false);
  QCOMPARE(plain.model()->rowCount(), 0);
}

void qTarnelModuleWidgetsTest::listViewEditsShownModules()
{
  qTarnelModulesListView view;
  view.setFactoryManager(moduleManager()->factoryManager());
  // The rows follow the order of this list and not the title order that the view has otherwise,
  // which is what makes moving them meaningful.
  view.filterModel()->setShowModules(QStringList() << "Editor"
                                                   << "Volumes"
                                                   << "Texts");
  QCOMPARE(shownNames(view.model()), QStringList() << "Editor"
                                                   << "Volumes"
                                                   << "Texts");
  view.setCurrentIndex(view.model()->index(0, 0));
  // Editor is in the first row already, so moving it left changes nothing. Moving it right below
  // swaps it with Volumes.
  view.moveLeftSelectedModules();
  QCOMPARE(view.filterModel()->showModules(), QStringList() << "Editor"
                                                            << "Volumes"
                                                            << "Texts");
  view.moveRightSelectedModules();
  QCOMPARE(view.filterModel()->showModules(), QStringList() << "Volumes"
                                                            << "Editor"
                                                            << "Texts");
  QCOMPARE(shownNames(view.model()), QStringList() << "Volumes"
                                                   << "Editor"
                                                   << "Texts");
  // Texts is in the last row, so here it is the move to the right that has no effect.
  view.setCurrentIndex(view.model()->index(2, 0));
  view.moveRightSelectedModules();
  QCOMPARE(view.filterModel()->showModules(), QStringList() << "Volumes"
                                                            << "Editor"
                                                            << "Texts");
  // Delete with two selected rows hides both.
  view.setSelectionMode(QAbstractItemView::MultiSelection);
  // Setting the current index has also selected its row. Without clearing, the selection would
  // start with Texts, left over from the move above.
  view.selectionModel()->clearSelection();
  // Rows 0 and 2 are not neighbours, so removing one shifts the other. Both Volumes and Texts have
  // to go, leaving Editor.
  view.selectionModel()->select(view.model()->index(0, 0), QItemSelectionModel::Select);
  view.selectionModel()->select(view.model()->index(2, 0), QItemSelectionModel::Select);
  QTest::keyClick(&view, Qt::Key_Delete);
  QCOMPARE(view.filterModel()->showModules(), QStringList() << "Editor");
}

//-----------------------------------------------------------------------------
// Module finder

void qTarnelModuleWidgetsTest::finderFilters()
{
  qTarnelModuleFinderDialog finder;
  QCOMPARE(finder.windowTitle(), QString("Module finder"));
  finder.setFactoryManager(moduleManager()->factoryManager());
  qTarnelModulesListView* list = finder.findChild<qTarnelModulesListView*>("ModuleListView");
  QVERIFY(list);
  // A row is current as soon as the finder has modules, so that a choice can be confirmed without
  // clicking in the list first.
  QVERIFY(list->currentIndex().isValid());
  // The title filter ignores case and matches any part: "EDI" finds "Editor", which becomes the
  // current row and enables the Ok button.
  finder.setModuleTitleFilterText("EDI");
  QCOMPARE(shownNames(list->model()), QStringList() << "Editor");
  QVERIFY(list->currentIndex().isValid());
  QCOMPARE(finder.currentModuleName(), QString("Editor"));
  QCOMPARE(finder.findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Ok)->text(),
    QString("Switch to module"));
  QVERIFY(finder.findChild<QDialogButtonBox*>("ButtonBox")->button(QDialogButtonBox::Ok)->isEnabled());

  // A word of the help text only: found with full text on.
  testModule("Texts")->Help = "Shows xylophones.";
  // Taking the manager away and giving it again makes the list read the modules anew, so that it
  // knows the changed help text.
  list->setFactoryManager(nullptr);
  finder.setFactoryManager(moduleManager()->factoryManager());
  finder.setModuleTitleFilterText("xylophone");
  // The word is in no title, so the normal search finds nothing; with all text included, the help
  // of Texts matches.
  QCOMPARE(list->model()->rowCount(), 0);
  finder.setSearchInAllText(true);
  QCOMPARE(shownNames(list->model()), QStringList() << "Texts");
  finder.setSearchInAllText(false);
  testModule("Texts")->Help.clear();

  // Without built-in modules, only the one of an "extension" is left;
  // developer mode off hides the testing check box.
  finder.setModuleTitleFilterText("");
  // The flag is changed before the list is filled again from the manager, since the rows take over
  // the flag when they are made.
  moduleManager()->module("Extra2")->setBuiltIn(false);
  finder.setFactoryManager(nullptr);
  finder.setFactoryManager(moduleManager()->factoryManager());
  finder.setShowBuiltInModules(false);
  QCOMPARE(shownNames(list->model()), QStringList() << "Extra2");
  moduleManager()->module("Extra2")->setBuiltIn(true);
  finder.setShowBuiltInModules(true);
  QVERIFY(finder.findChild<QCheckBox*>("ShowTestingCheckBox")->isHidden());
}

void qTarnelModuleWidgetsTest::finderPreselectsTheTitleTyped()
{
  // Two titles, one the start of the other ("Data" and "Data Probe"): the
  // one typed in full is preselected, whatever row was current before.
  qTarnelGUITestModule* probe = testModule("Extra2");
  const QString title = probe->Title;
  // The title of Extra1 is "Extra one", so it is now the beginning of this one, and a search for
  // "extra one" matches both modules.
  probe->Title = "Extra one probe";
  qTarnelModuleFinderDialog finder;
  finder.setFactoryManager(moduleManager()->factoryManager());
  qTarnelModulesListView* list = finder.findChild<qTarnelModulesListView*>("ModuleListView");
  ctkSearchBox* search = finder.findChild<ctkSearchBox*>("FilterTitleSearchBox");
  finder.setModuleTitleFilterText("extra one probe");
  QCOMPARE(finder.currentModuleName(), QString("Extra2"));
  // Extra2 is current at this point and still matches, but the title typed in full wins and makes
  // Extra1 current.
  finder.setModuleTitleFilterText("extra one");
  QCOMPARE(shownNames(list->model()).size(), 2);
  QCOMPARE(finder.currentModuleName(), QString("Extra1"));
  // Typed key by key after the longer title was current.
  finder.setModuleTitleFilterText("");
  list->setCurrentIndex(QModelIndex());
  finder.setModuleTitleFilterText("extra one probe");
  search->clear();
  // Every key changes the filter. Up to "EXTRA ON" two titles match and none is complete; with the
  // last letter the text equals the title of Extra1, ignoring case.
  QTest::keyClicks(search, "EXTRA ONE");
  QCOMPARE(finder.currentModuleName(), QString("Extra1"));
  // A text that is no title keeps the current row.
  QTest::keyClicks(search, " p");
  // After " p" only the longer title matches, so the current row has to move to Extra2.
  QCOMPARE(finder.currentModuleName(), QString("Extra2"));
  // The text is now "EXTRA ONE " with a space at the end. That is not the title of Extra1, so
  // Extra2 stays current.
  QTest::keyClick(search, Qt::Key_Backspace);
  QCOMPARE(finder.currentModuleName(), QString("Extra2"));
  probe->Title = title;
}

void qTarnelModuleWidgetsTest::finderKeys()
{
  qTarnelModuleFinderDialog finder;
  finder.setFactoryManager(moduleManager()->factoryManager());
  qTarnelModulesListView* list = finder.findChild<qTarnelModulesListView*>("ModuleListView");
  ctkSearchBox* search = finder.findChild<ctkSearchBox*>("FilterTitleSearchBox");
  const int last = list->model()->rowCount() - 1;
  // Makes sure the list is long enough for the page step below: it goes five rows, from row 1 to
  // row 6, and must not be cut short by the end of the list.
  QVERIFY(last > 6);
  search->setText("");
  list->setCurrentIndex(list->model()->index(0, 0));
  // The keys are sent to the search box and move the current row of the list, so the list can be
  // used while typing. At the first row, up does nothing.
  QTest::keyClick(search, Qt::Key_Up);
  QCOMPARE(list->currentIndex().row(), 0);
  QTest::keyClick(search, Qt::Key_Down);
  QCOMPARE(list->currentIndex().row(), 1);
  QTest::keyClick(search, Qt::Key_PageDown);
  QCOMPARE(list->currentIndex().row(), 6);
  QTest::keyClick(search, Qt::Key_End);
  QCOMPARE(list->currentIndex().row(), last);
  search->setText("xy");
  search->setCursorPosition(1);
  finder.setModuleTitleFilterText("");
  list->setCurrentIndex(list->model()->index(last, 0));
  search->setText("");
  // One letter filters the list, so the number of rows is taken again afterwards. The cursor
  // stands behind the letter, at position 1.
  QTest::keyClicks(search, "e");
  const int rows = list->model()->rowCount();
  list->setCurrentIndex(list->model()->index(rows - 1, 0));
  const int cursor = search->cursorPosition();
  QTest::keyClick(search, Qt::Key_Down);
  QCOMPARE(list->currentIndex().row(), rows - 1);
  // The key must not reach the text box as well, or the cursor could move along with the list.
  QCOMPARE(search->cursorPosition(), cursor);
  // Home goes to the first row of the list and not to the start of the text.
  QTest::keyClick(search, Qt::Key_Home);
  QCOMPARE(list->currentIndex().row(), 0);
  QTest::keyClick(search, Qt::Key_PageUp);
  QCOMPARE(list->currentIndex().row(), 0);
  // Left and right still edit the text.
  QTest::keyClick(search, Qt::Key_Left);
  // The cursor goes from 1 to 0, so this key was left to the text box.
  QCOMPARE(search->cursorPosition(), cursor - 1);
}

void qTarnelModuleWidgetsTest::finderDescription()
{
  qTarnelModuleFinderDialog finder;
  finder.setFactoryManager(moduleManager()->factoryManager());
  QTextBrowser* browser = finder.findChild<QTextBrowser*>("ModuleDescriptionBrowser");
  qTarnelGUITestModule* extra = testModule("Extra1");
  // The empty category is shown as "[main]", and the dot between levels is shown as "->", so the
  // two entries read "[main], Filtering->Denoising".
  extra->Categories = QStringList() << ""
                                    << "Filtering.Denoising";
  extra->Contributors = QStringList() << "Ann";
  extra->setBuiltIn(false);
  finder.setModuleTitleFilterText("Extra one");
  QCOMPARE(finder.currentModuleName(), QString("Extra1"));
  const QString text = browser->toPlainText();
  QVERIFY(text.startsWith("Extra one"));
  QVERIFY(text.contains("Category: [main], Filtering->Denoising"));
  QVERIFY(text.contains("Contributors: Ann"));
  QVERIFY(text.contains("Internal name: Extra1"));
  // The line break is part of the check: it shows that nothing follows on this line. For a
  // built-in module the line goes on with ", built-in", as seen for Volumes below.
  QVERIFY(text.contains("Type: C++ Loadable\n"));
  QVERIFY(!text.contains("built-in"));
  QVERIFY(text.contains("Location:"));
  extra->Categories = QStringList() << "Extras";
  extra->Contributors.clear();
  extra->setBuiltIn(true);
  finder.setModuleTitleFilterText("Volumes");
  // The internal name is listed only where it tells more than the title. Volumes has the same
  // title and name; Extra1 with the title "Extra one" does not.
  QVERIFY(!browser->toPlainText().contains("Internal name:"));
  QVERIFY(browser->toPlainText().contains("Type: C++ Loadable, built-in"));
}

//-----------------------------------------------------------------------------
// Module selector tool bar

namespace
{
// Reads the module name that each action carries in its data, so the comparisons do not depend on
// the titles shown in the menus.
QStringList names(const QList<QAction*>& actions)
{
  QStringList texts;
  for (QAction* action : actions)
  {
    texts << action->data().toString();
  }
  return texts;
}

// The history menus are told apart by their titles. The search covers the children of the tool bar
// at any depth and returns null if there is none, which selectorHistory() checks before use.
QMenu* historyMenu(qTarnelModuleSelectorToolBar& bar, const QString& title)
{
  for (QMenu* menu : bar.findChildren<QMenu*>())
  {
    if (menu->title() == title)
    {
      return menu;
    }
  }
  return nullptr;
}

// Not every tool button needs to have a default action, so the pointer is tested before the name
// is compared.
QToolButton* buttonWithAction(qTarnelModuleSelectorToolBar& bar, const QString& actionName)
{
  for (QToolButton* button : bar.findChildren<QToolButton*>())
  {
    if (button->defaultAction() && button->defaultAction()->objectName() == actionName)
    {
      return button;
    }
  }
  return nullptr;
}
} // namespace

void qTarnelModuleWidgetsTest::selectorHistory()
{
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  QSignalSpy selected(&bar, SIGNAL(moduleSelected(QString)));
  QMenu* history = historyMenu(bar, "Modules history");
  QMenu* previous = historyMenu(bar, "Modules Previous History");
  QMenu* next = historyMenu(bar, "Modules Next History");
  QVERIFY(history && previous && next);
  QToolButton* previousButton = buttonWithAction(bar, "PreviousModuleAction");
  QToolButton* nextButton = buttonWithAction(bar, "NextModuleIcon");
  QVERIFY(previousButton && nextButton);
  QVERIFY(!previousButton->isEnabled());

  bar.selectModule("Volumes");
  bar.selectModule("Editor");
  bar.selectModule("Texts");
  // The history has the newest module first and includes the current one; the previous list leaves
  // the current one out.
  QCOMPARE(names(history->actions()), QStringList() << "Texts"
                                                    << "Editor"
                                                    << "Volumes");
  QCOMPARE(names(previous->actions()), QStringList() << "Editor"
                                                     << "Volumes");
  QVERIFY(next->actions().isEmpty());
  QVERIFY(previousButton->isEnabled());
  QVERIFY(!nextButton->isEnabled());
  QCOMPARE(bar.selectedModule(), QString("Texts"));
  QCOMPARE(selected.count(), 3);

  // Going back moves Texts to the next list. A further step puts Editor in front of it, so both
  // lists have the module that is one step away at the top.
  bar.selectPreviousModule();
  QCOMPARE(bar.selectedModule(), QString("Editor"));
  QCOMPARE(names(previous->actions()), QStringList() << "Volumes");
  QCOMPARE(names(next->actions()), QStringList() << "Texts");
  bar.selectPreviousModule();
  QCOMPARE(bar.selectedModule(), QString("Volumes"));
  QVERIFY(previous->actions().isEmpty());
  QCOMPARE(names(next->actions()), QStringList() << "Editor"
                                                 << "Texts");
  QVERIFY(!previousButton->isEnabled());
  QVERIFY(nextButton->isEnabled());
  bar.selectNextModule();
  QCOMPARE(bar.selectedModule(), QString("Editor"));
  QCOMPARE(names(previous->actions()), QStringList() << "Volumes");
  QCOMPARE(names(next->actions()), QStringList() << "Texts");

  // A new choice after going back: the current one goes back, next stays.
  bar.selectModule("Data");
  // Before this choice Editor was current, with Volumes behind it and Texts ahead. Editor joins
  // the previous list, while Texts can still be reached as next.
  QCOMPARE(bar.selectedModule(), QString("Data"));
  QCOMPARE(names(previous->actions()), QStringList() << "Editor"
                                                     << "Volumes");
  QCOMPARE(names(next->actions()), QStringList() << "Texts");

  // The module already on top: nothing emitted.
  const int count = selected.count();
  bar.selectModule("Data");
  QCOMPARE(selected.count(), count);
  QCOMPARE(selected.last().at(0).toString(), QString("Data"));

  // No module: empty name, the combo box shows no entry.
  bar.selectModule("");
  QCOMPARE(selected.last().at(0).toString(), QString());
}

void qTarnelModuleWidgetsTest::selectorHistoryLimit()
{
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  const QStringList choices = QStringList() << "Volumes"
                                            << "Editor"
                                            << "Texts"
                                            << "Data"
                                            << "Extra1"
                                            << "Extra2"
                                            << "Extra3"
                                            << "Extra4"
                                            << "Extra5"
                                            << "Extra6";
  for (const QString& choice : choices)
  {
    bar.selectModule(choice);
  }
  // Ten choices would make ten history entries and nine previous ones. Both lists stop at eight,
  // and the newest choice is still the first.
  QCOMPARE(historyMenu(bar, "Modules history")->actions().size(), 8);
  QCOMPARE(historyMenu(bar, "Modules Previous History")->actions().size(), 8);
  QCOMPARE(names(historyMenu(bar, "Modules history")->actions()).first(), QString("Extra6"));
}

void qTarnelModuleWidgetsTest::selectorKeepsItsWidthForLongTitles()
{
  // A module with a long title shown: the selector keeps its width (the
  // title is cut), so the tool bar does not grow.
  qTarnelGUITestModule* longer = testModule("Extra3");
  const QString title = longer->Title;
  longer->Title = "Brain extraction and defacing from T1 and T2 weighted images, with a long title";
  // The module's action (its entry in the menus) was named when it was made.
  const QString actionText = longer->action()->text();
  longer->action()->setText(longer->Title);
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  bar.show();
  // The width means something only once the tool bar is shown and laid out, so the test waits for
  // the window before it measures.
  QVERIFY(QTest::qWaitForWindowExposed(&bar));
  ctkMenuComboBox* selector = bar.modulesMenuComboBox();
  QVERIFY(selector);
  bar.selectModule("Volumes");
  // Lets pending layout requests run, so that the width is the final one for a short title. The
  // same is done after each later change.
  QApplication::processEvents();
  const int selectorWidth = selector->width();
  bar.selectModule("Extra3");
  QApplication::processEvents();
  QCOMPARE(bar.selectedModule(), QString("Extra3"));
  ctkComboBox* shown = qobject_cast<ctkComboBox*>(selector->menuComboInternal());
  QVERIFY(shown);
  // The selector still holds the whole title; it is only cut when drawn.
  QCOMPARE(shown->defaultText(), longer->Title);
  QVERIFY2(selector->width() <= selectorWidth,
    qPrintable(QString("%1 > %2").arg(selector->width()).arg(selectorWidth)));
  // Resizes the tool bar to the size it asks for. If the long title had raised the size wanted by
  // the selector, it would show here at the latest.
  bar.adjustSize();
  QApplication::processEvents();
  QVERIFY2(selector->width() <= selectorWidth,
    qPrintable(QString("%1 > %2").arg(selector->width()).arg(selectorWidth)));
  // Gives the test its point: the title really is wider than the selector, so keeping the width
  // means the title was cut.
  QVERIFY(selector->fontMetrics().horizontalAdvance(longer->Title) > selector->width());
  longer->Title = title;
  longer->action()->setText(actionText);
}

void qTarnelModuleWidgetsTest::selectorMouseButtons()
{
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  bar.selectModule("Volumes");
  bar.selectModule("Editor");
  // The release goes to a widget that has nothing to do with the tool bar. The back and forward
  // buttons have to work wherever the mouse is in the application, with the same effect as the
  // previous and next actions.
  QWidget elsewhere;
  QTest::mouseRelease(&elsewhere, Qt::BackButton);
  QCOMPARE(bar.selectedModule(), QString("Volumes"));
  QTest::mouseRelease(&elsewhere, Qt::ForwardButton);
  QCOMPARE(bar.selectedModule(), QString("Editor"));
}

void qTarnelModuleWidgetsTest::selectorFinder()
{
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  QDialog* shown = nullptr;
  // The runner takes the place of the blocking dialog loop: it gets the finder, types the text
  // that makes one module current, and returns the result as if the user had closed the dialog.
  qTarnelApplication::setModalRunner([&shown](QDialog* dialog) {
    shown = dialog;
    qobject_cast<qTarnelModuleFinderDialog*>(dialog)->setModuleTitleFilterText("Texts");
    return int(QDialog::Accepted);
  });
  bar.showModuleFinder();
  // The pointer is used after showModuleFinder() has returned, so the test counts on the finder
  // still existing then.
  QVERIFY(qobject_cast<qTarnelModuleFinderDialog*>(shown));
  QCOMPARE(bar.selectedModule(), QString("Texts"));
  // Rejected: nothing changes.
  qTarnelApplication::setModalRunner([](QDialog* dialog) {
    qobject_cast<qTarnelModuleFinderDialog*>(dialog)->setModuleTitleFilterText("Editor");
    return int(QDialog::Rejected);
  });
  bar.showModuleFinder();
  QCOMPARE(bar.selectedModule(), QString("Texts"));
  // The runner is held by the application and not by this test, so it is taken off for the tests
  // that follow.
  qTarnelApplication::setModalRunner(nullptr);
}

void qTarnelModuleWidgetsTest::selectorUnloadedModule()
{
  qTarnelModuleSelectorToolBar bar;
  bar.setModuleManager(moduleManager());
  bar.selectModule("Volumes");
  bar.selectModule("Editor");
  bar.selectModule("Texts");
  bar.selectPreviousModule();
  // At this point Editor is current, Volumes is in the previous list and Texts in the next list.
  // Calling the slot by name acts out the unloading while the modules themselves stay loaded.
  QVERIFY(QMetaObject::invokeMethod(&bar, "moduleRemoved", Q_ARG(QString, "Texts")));
  QVERIFY(QMetaObject::invokeMethod(&bar, "moduleRemoved", Q_ARG(QString, "Volumes")));
  QCOMPARE(names(historyMenu(bar, "Modules history")->actions()), QStringList() << "Editor");
  QVERIFY(historyMenu(bar, "Modules Previous History")->actions().isEmpty());
  QVERIFY(historyMenu(bar, "Modules Next History")->actions().isEmpty());
}

void qTarnelModuleWidgetsTest::selectorInMainWindow()
{
  QMainWindow window;
  QMenu* viewMenu = window.menuBar()->addMenu("View");
  // The tool bar finds the menu and the action by their object names, so both are set up before
  // the tool bar is made.
  viewMenu->setObjectName("ViewMenu");
  QAction* extensions = viewMenu->addAction("Extensions Manager");
  extensions->setObjectName("ViewExtensionsManagerAction");
  qTarnelModuleSelectorToolBar* bar = new qTarnelModuleSelectorToolBar("Module Selection", &window);
  window.addToolBar(bar);
  // The find action was added by the tool bar, in front of the extensions entry that was there
  // first.
  QCOMPARE(viewMenu->actions().size(), 2);
  QCOMPARE(viewMenu->actions().first()->objectName(), QString("ViewFindModuleAction"));
  QCOMPARE(viewMenu->actions().first()->shortcut(), QKeySequence("Ctrl+F"));
  QAction* previous = window.findChild<QAction*>("PreviousModuleAction");
  QVERIFY(previous);
  // The action is a child of the window and not of the tool bar. Together with the
  // application-wide shortcut context checked below, this ties the keys to the program and not to
  // the focus in the tool bar.
  QCOMPARE(previous->parent(), &window);
  QCOMPARE(previous->text(), QString("Previous"));
  QCOMPARE(previous->shortcuts().first(), QKeySequence("Ctrl+Left"));
  QCOMPARE(previous->shortcutContext(), Qt::ApplicationShortcut);
  QVERIFY(window.findChild<QAction*>("NextModuleIcon"));
  // The combo box and the tool bar share one menu object, so a module added to the menu can be
  // chosen in the selector without further steps.
  QCOMPARE(bar->modulesMenuComboBox()->menu(), static_cast<QMenu*>(bar->modulesMenu()));
  QVERIFY(!bar->modulesMenuComboBox()->isSearchIconVisible());
  QCOMPARE(bar->modulesMenuComboBox()->minimumContentsLength(), 20);
  // The buttons follow the tool bar's button style.
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QCOMPARE(bar->modulesMenuComboBox()->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

// The test class is defined in this source file alone, so the test program gets its object through
// this function. The object has no parent; the caller has to delete it.
QObject* newModuleWidgetsTest()
{
  return new qTarnelModuleWidgetsTest;
}

#include "qTarnelModuleWidgetsTest.moc"

/*
 * Supplies small loadable modules, their panel and a factory that registers them by name, so that
 * tests can follow which panel is set up, entered, left or given a node. A test fills the shared
 * confidence table first; each panel then looks up its own module name there when asked about a
 * node. Panels append what happens to them to one shared call list, in the order it happens. Both
 * tables last as long as the process, so a test that checks them has to clear what earlier tests
 * left. Modules are configured through plain public fields, which their overrides hand back
 * unchanged.
 */
#ifndef qTarnelGUITestModules_h
#define qTarnelGUITestModules_h

// Modules compiled into the GUI tests: a factory of small loadable modules
// whose panels answer a chosen confidence for the nodes they edit and record
// what they are asked (set-up, enter, exit, edited nodes).

#include "qTarnelAbstractModuleWidget.h"
#include "qTarnelLoadableModule.h"

#include <ctkAbstractObjectFactory.h>

#include <vtkTarnelModuleLogic.h>

#include <QHash>
#include <QStringList>

/// What the test modules do, by module name; filled by the tests.
struct qTarnelGUITestModuleConfig
{
  // A static inside an inline function is one object for the whole program, so each source file
  // that includes this header sees the same table.
  static QHash<QString, double>& confidences()
  {
    static QHash<QString, double> values;
    return values;
  }
  // Entries read like "enter:Volumes" or "setup:Editor". Nothing in this header empties the list.
  static QStringList& calls()
  {
    static QStringList values;
    return values;
  }
};

class qTarnelGUITestModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  using qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget;
  void enter() override
  {
    // The base class goes first here, in exit() and in setup(), so an entry stands for a step the
    // base class has already finished.
    this->qTarnelAbstractModuleWidget::enter();
    qTarnelGUITestModuleConfig::calls() << "enter:" + this->moduleName();
  }
  void exit() override
  {
    this->qTarnelAbstractModuleWidget::exit();
    qTarnelGUITestModuleConfig::calls() << "exit:" + this->moduleName();
  }
  // The node itself is not recorded. A call for Volumes with role "Input" and context "x" gives
  // "edit:Volumes:Input:x"; left-out arguments leave their places blank, as in "edit:Volumes::".
  bool setEditedNode(vtkKSDLNode*, QString role = QString(), QString context = QString()) override
  {
    qTarnelGUITestModuleConfig::calls() << QString("edit:%1:%2:%3").arg(this->moduleName(), role, context);
    return true;
  }
  double nodeEditable(vtkKSDLNode*) override
  {
    // The node is ignored: a module answers the same confidence for every node, and 0.0 when the
    // test gave it none.
    return qTarnelGUITestModuleConfig::confidences().value(this->moduleName(), 0.0);
  }

protected:
  void setup() override
  {
    this->qTarnelAbstractModuleWidget::setup();
    qTarnelGUITestModuleConfig::calls() << "setup:" + this->moduleName();
  }
};

/// A module of the given title, categories and node types.
class qTarnelGUITestModule : public qTarnelLoadableModule
{
  Q_OBJECT
public:
  explicit qTarnelGUITestModule(QObject* parent = nullptr)
    : qTarnelLoadableModule(parent)
  {
  }
  QString Title;
  QStringList Categories;
  QStringList NodeTypes;
  QStringList Contributors;
  QString Help;
  QStringList Dependencies;
  QImage Logo;
  QIcon Icon;
  int Index = -1;
  // When false, createWidgetRepresentation() returns null, which gives a module without a panel.
  bool WithWidget = true;
  /// How often the icon and the help were asked for.
  mutable int IconCalls = 0;
  // Mutable because the const getters helpText() and icon() do the counting.
  mutable int HelpCalls = 0;

  QString title() const override { return this->Title; }
  QStringList categories() const override { return this->Categories; }
  QStringList associatedNodeTypes() const override { return this->NodeTypes; }
  QStringList contributors() const override { return this->Contributors; }
  QString helpText() const override
  {
    ++this->HelpCalls;
    return this->Help;
  }
  QIcon icon() const override
  {
    ++this->IconCalls;
    // A null Icon falls back to the base class's icon; the call is counted either way.
    return this->Icon.isNull() ? this->qTarnelLoadableModule::icon() : this->Icon;
  }
  QString acknowledgementText() const override { return "Thanks to the test suite."; }
  int index() const override { return this->Index; }
  QStringList dependencies() const override { return this->Dependencies; }
  QImage logo() const override { return this->Logo; }

protected:
  void setup() override {}
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override
  {
    // A new panel without a parent on each call, so the caller has to take care of it.
    return this->WithWidget ? new qTarnelGUITestModuleWidget : nullptr;
  }
  // New() hands over one reference, which the caller has to release.
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

// Pastes the name into the class name: Volumes gives qTarnelGUITestVolumesModule. Lists have to be
// built with <<, because the preprocessor would split a braced list at its commas. The classes
// have no Q_OBJECT of their own, so their metaObject() names qTarnelGUITestModule.
#define TARNEL_GUI_TEST_MODULE(Name, TitleText, CategoryList, NodeTypeList) \
  class qTarnelGUITest##Name##Module : public qTarnelGUITestModule          \
  {                                                                         \
  public:                                                                   \
    explicit qTarnelGUITest##Name##Module(QObject* parent = nullptr)        \
      : qTarnelGUITestModule(parent)                                        \
    {                                                                       \
      this->Title = TitleText;                                              \
      this->Categories = CategoryList;                                      \
      this->NodeTypes = NodeTypeList;                                       \
    }                                                                       \
  };

TARNEL_GUI_TEST_MODULE(Volumes, "Volumes", QStringList() << "", QStringList() << "vtkKSDLScalarVolumeNode")
TARNEL_GUI_TEST_MODULE(Editor, "Editor", QStringList() << "Segmentation",
  QStringList() << "vtkKSDLScalarVolumeNode"
                << "vtkKSDLVolumeNode")
TARNEL_GUI_TEST_MODULE(Texts, "Texts", QStringList() << "Informatics", QStringList() << "vtkKSDLTextNode")
TARNEL_GUI_TEST_MODULE(Data, "Data", QStringList() << "", QStringList())
TARNEL_GUI_TEST_MODULE(Extra1, "Extra one", QStringList() << "Extras", QStringList())
TARNEL_GUI_TEST_MODULE(Extra2, "Extra two", QStringList() << "Extras", QStringList())
TARNEL_GUI_TEST_MODULE(Extra3, "Extra three", QStringList() << "Extras", QStringList())
TARNEL_GUI_TEST_MODULE(Extra4, "Extra four", QStringList() << "Extras", QStringList())
TARNEL_GUI_TEST_MODULE(Extra5, "Extra five", QStringList() << "Extras", QStringList())
TARNEL_GUI_TEST_MODULE(Extra6, "Extra six", QStringList() << "Extras", QStringList())

/// Depends on Volumes.
class qTarnelGUITestMeasuresModule : public qTarnelGUITestModule
{
public:
  // Written out by hand because the macro above has no argument for dependencies.
  explicit qTarnelGUITestMeasuresModule(QObject* parent = nullptr)
    : qTarnelGUITestModule(parent)
  {
    this->Title = "Measures";
    this->Categories = QStringList() << "Quantification";
    this->Dependencies = QStringList() << "Volumes";
  }
};

/// Registers the test modules under their names.
class qTarnelGUITestModuleFactory : public ctkAbstractObjectFactory<qTarnelAbstractCoreModule>
{
public:
  void registerItems() override
  {
    // The string is the registered name and differs from the title for some modules: "Extra1" is
    // titled "Extra one".
    this->registerObject<qTarnelGUITestVolumesModule>("Volumes");
    this->registerObject<qTarnelGUITestEditorModule>("Editor");
    this->registerObject<qTarnelGUITestTextsModule>("Texts");
    this->registerObject<qTarnelGUITestDataModule>("Data");
    this->registerObject<qTarnelGUITestMeasuresModule>("Measures");
    this->registerObject<qTarnelGUITestExtra1Module>("Extra1");
    this->registerObject<qTarnelGUITestExtra2Module>("Extra2");
    this->registerObject<qTarnelGUITestExtra3Module>("Extra3");
    this->registerObject<qTarnelGUITestExtra4Module>("Extra4");
    this->registerObject<qTarnelGUITestExtra5Module>("Extra5");
    this->registerObject<qTarnelGUITestExtra6Module>("Extra6");
  }
};

#endif

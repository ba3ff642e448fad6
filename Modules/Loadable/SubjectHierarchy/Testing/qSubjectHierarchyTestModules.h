/*
 * Two small loadable modules with their panels, and the factory that registers them as GANTROFit
 * and LandmarkRegistration. A template supplies what the modules share and creates the panel type
 * given as its parameter, so each module class adds just its title. The child widgets are made in
 * setup() and do not exist before it has run. Other code finds them by object name: the selector
 * inside its panel, the volume dialog below the main window.
 */
#ifndef qSubjectHierarchyTestModules_h
#define qSubjectHierarchyTestModules_h

// Modules standing for those the register plug-in opens: the registration
// tool's panel with its parameter-set selector, and a landmark registration
// module whose panel puts its volume selection dialog below the main window.

#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLoadableModule.h>

#include <qKSDLNodeComboBox.h>

#include <ctkAbstractObjectFactory.h>

#include <vtkTarnelModuleLogic.h>

#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

/// The registration tool's panel: a selector of command-line module nodes.
class qRegistrationToolWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  using qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget;
  // Null until setup() has run; afterwards a Qt child of the panel, which deletes it.
  qKSDLNodeComboBox* Selector = nullptr;

protected:
  void setup() override
  {
    this->qTarnelAbstractModuleWidget::setup();
    QVBoxLayout* layout = new QVBoxLayout(this);
    this->Selector = new qKSDLNodeComboBox(this);
    this->Selector->setObjectName("KSDLCommandLineModuleNodeSelector");
    this->Selector->setNodeTypes(QStringList() << "vtkKSDLCommandLineModuleNode");
    // Parameter sets are hidden from the other editors.
    this->Selector->setShowHidden(true);
    layout->addWidget(this->Selector);
    this->Selector->setKSDLScene(this->ksdlScene());
    // The line above passes on the scene of this moment; the connection passes on later changes.
    connect(this, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->Selector, SLOT(setKSDLScene(vtkKSDLScene*)));
  }
};

/// The landmark module's panel: its volume selection dialog below the main window.
class qLandmarkRegistrationWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  using qTarnelAbstractModuleWidget::qTarnelAbstractModuleWidget;
  // A function-local static is one count for all panels and needs no definition in a source file.
  // Returned by reference so that the click handler can raise it. It is not reset, so users
  // compare it with an earlier reading.
  static int& applied()
  {
    static int count = 0;
    return count;
  }

protected:
  void setup() override
  {
    this->qTarnelAbstractModuleWidget::setup();
    QMainWindow* mainWindow = qTarnelApplication::application()->mainWindow();
    // The main window owns the dialog, so it outlives the panel that made it.
    QDialog* dialog = new QDialog(mainWindow);
    dialog->setObjectName("LandmarkRegistrationVolumeSelect");
    QVBoxLayout* layout = new QVBoxLayout(dialog);
    // Tips and names are paired by index. Case aside, "fixed" occurs in the first two tips and
    // "reference" in the first and third, so neither word alone singles out a selector.
    const char* tips[] = { "Fixed image, the reference", "Volume whose landmarks move onto the fixed ones: moving",
      "Volume shown for reference" };
    const char* names[] = { "FixedSelector", "MovingSelector", "OtherSelector" };
    for (int i = 0; i < 3; ++i)
    {
      qKSDLNodeComboBox* selector = new qKSDLNodeComboBox(dialog);
      selector->setObjectName(names[i]);
      selector->setToolTip(tips[i]);
      selector->setNodeTypes(QStringList() << "vtkKSDLScalarVolumeNode");
      selector->setKSDLScene(qTarnelApplication::application()->ksdlScene());
      layout->addWidget(selector);
    }
    QPushButton* apply = new QPushButton("Apply", dialog);
    apply->setObjectName("VolumeDialogApply");
    connect(apply, &QPushButton::clicked, [] { ++applied(); });
    layout->addWidget(apply);
  }
};

// Carries no Q_OBJECT, which Qt's moc does not support in class templates.
template <typename Widget>
class qSubjectHierarchyTestModule : public qTarnelLoadableModule
{
public:
  explicit qSubjectHierarchyTestModule(QObject* parent = nullptr)
    : qTarnelLoadableModule(parent)
  {
  }
  // Filled in by the constructors of the derived modules; title() returns it unchanged.
  QString Title;
  QString title() const override { return this->Title; }
  QString helpText() const override { return "A module of the tests."; }
  QString acknowledgementText() const override { return "Thanks."; }

protected:
  void setup() override {}
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return new Widget; }
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

class qRegistrationToolModule : public qSubjectHierarchyTestModule<qRegistrationToolWidget>
{
public:
  explicit qRegistrationToolModule(QObject* parent = nullptr)
    : qSubjectHierarchyTestModule(parent)
  {
    // The registration test expects this exact text as the title and the CommandLineModule
    // attribute of the parameter node.
    this->Title = "General Registration (GANTRO)";
  }
};

class qLandmarkRegistrationModule : public qSubjectHierarchyTestModule<qLandmarkRegistrationWidget>
{
public:
  explicit qLandmarkRegistrationModule(QObject* parent = nullptr)
    : qSubjectHierarchyTestModule(parent)
  {
    this->Title = "Landmark Registration";
  }
};

class qSubjectHierarchyTestModuleFactory : public ctkAbstractObjectFactory<qTarnelAbstractCoreModule>
{
public:
  void registerItems() override
  {
    this->registerObject<qRegistrationToolModule>("GANTROFit");
    this->registerObject<qLandmarkRegistrationModule>("LandmarkRegistration");
  }
};

#endif

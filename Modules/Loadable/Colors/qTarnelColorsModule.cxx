/*
 * Connects colour support to the application: displayable managers for legends, the colour logic,
 * file reading and writing, a "Labels" tab for colour dialogs and a subject hierarchy plug-in.
 * setup registers them in order and stops after the displayable managers when there is no GUI
 * application. A single tab object serves all colour dialogs. The scene and the logic reach it
 * separately, from setKSDLScene and setup, and it remembers both until its picker is made on first
 * show. The remaining methods describe the module and create its logic and its widget.
 */
#include "qTarnelColorsModule.h"

#include "qTarnelColorsModuleWidget.h"
#include "qTarnelColorsReader.h"

#include <vtkKSDLColorLegendDisplayableManager.h>
#include <vtkTarnelColorLogic.h>

#include <qKSDLColorPickerWidget.h>
#include <qTarnelSubjectHierarchyColorLegendPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <vtkTarnelApplicationLogic.h>

#include <QPointer>
#include <QSettings>
#include <QSharedPointer>
#include <QVBoxLayout>

#include <ctkColorDialog.h>

#include <vtkKSDLColorLogic.h>
#include <vtkKSDLScene.h>
#include <vtkWeakPointer.h>

namespace
{
/// The "Labels" tab of every colour dialog: the picker of the scene's colour
/// table entries, made when the tab is first shown (a colour dialog may be
/// opened many times or never). It keeps the picker, and the table the user
/// chose in it, from one dialog to the next.
class ColorPickerTab : public QWidget
{
  Q_OBJECT
public:
  ColorPickerTab()
  {
    this->setObjectName("ColorPickerTab");
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  void setKSDLScene(vtkKSDLScene* scene)
  {
    // Remembered even when there is no picker yet, so the scene may be set long before the tab is
    // first shown; picker() hands it over then.
    this->Scene = scene;
    if (this->Picker)
    {
      this->Picker->setKSDLScene(scene);
    }
  }

  void setColorLogic(vtkKSDLColorLogic* logic)
  {
    // Works as for the scene: stored for a later picker and passed on at once to an existing one.
    this->ColorLogic = logic;
    if (this->Picker)
    {
      this->Picker->setKSDLColorLogic(logic);
    }
  }

  qKSDLColorPickerWidget* picker()
  {
    // Later calls return the same picker, which is what preserves the user's chosen table. Should
    // the picker be destroyed, the QPointer turns null and a new one is made.
    if (!this->Picker)
    {
      this->Picker = new qKSDLColorPickerWidget(this);
      // The logic goes in before the scene, so the picker already has the logic that supplies its
      // default table when the scene arrives.
      this->Picker->setKSDLColorLogic(this->ColorLogic);
      this->Picker->setKSDLScene(this->Scene);
      this->layout()->addWidget(this->Picker);
      // Made while the tab shows: a child added then is shown explicitly.
      this->Picker->show();
      // The tab passes the picker's signals on as its own, because colour dialogs are given the
      // tab's signals at a time when no picker exists.
      connect(this->Picker, &qKSDLColorPickerWidget::colorSelected, this, &ColorPickerTab::colorSelected);
      connect(this->Picker, &qKSDLColorPickerWidget::colorNameSelected, this, &ColorPickerTab::colorNameSelected);
    }
    return this->Picker;
  }

Q_SIGNALS:
  // The registration in setup names these signals as text, so a changed name or parameter type has
  // to be changed there too; the compiler does not notice a mismatch.
  void colorSelected(QColor color);
  void colorNameSelected(QString name);

protected:
  void showEvent(QShowEvent* event) override
  {
    // The picker is made before the base class handles the event, and showing the tab again finds
    // it in place.
    this->picker();
    this->QWidget::showEvent(event);
  }

private:
  // None of these pointers keeps its object alive. The tab lives as long as the module, so the
  // pointers must turn null by themselves when the picker, scene or logic goes first.
  QPointer<qKSDLColorPickerWidget> Picker;
  vtkWeakPointer<vtkKSDLScene> Scene;
  vtkWeakPointer<vtkKSDLColorLogic> ColorLogic;
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelColorsModulePrivate
{
public:
  /// The "Labels" tab of every colour dialog; it lives with the module.
  QSharedPointer<ColorPickerTab> ColorPickerWidget{ new ColorPickerTab };
};

//-----------------------------------------------------------------------------
qTarnelColorsModule::qTarnelColorsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelColorsModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelColorsModule::~qTarnelColorsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelColorsModule::title() const
{
  return tr("Colors");
}

//-----------------------------------------------------------------------------
QStringList qTarnelColorsModule::categories() const
{
  // Translated in the context of the core module class instead of this one, so the category reads
  // the same as in other modules that use that context.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QIcon qTarnelColorsModule::icon() const
{
  return QIcon(":/Icons/Colors.png");
}

//-----------------------------------------------------------------------------
QString qTarnelColorsModule::helpText() const
{
  QString help = tr(
    "The <b>Colors Module</b> manages color look up tables, stored in Color nodes.<br>These tables translate between "
    "a numeric value and a color for displaying of various data types, such as volumes and models.<br>Two lookup "
    "table types are available:<br><ul><li>Discrete table: List of named colors are specified (example: "
    "GenericAnatomyColors). Discrete tables can be used for continuous mapping as well, in this case the colors are "
    "used as samples at equal distance within the specified range, and smoothly interpolating between them "
    "(example: Grey).</li><li>Continuous scale: Color is specified for arbitrarily chosen numerical values and color "
    "value can be computed by smoothly interpolating between these values (example: PET-DICOM). No names are "
    "specified for colors.</li>All built-in color tables are read-only. To edit colors, create a copy of the color "
    "table by clicking on the 'copy' folder icon.<br>");
  // Appended after the translation, so the link is not part of the text translators work on.
  help += this->defaultDocumentationLink();
  return help;
}

//-----------------------------------------------------------------------------
QString qTarnelColorsModule::acknowledgementText() const
{
  return tr("The Colors module was built for the application's users, who read, edit and share colour tables.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelColorsModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QStringList qTarnelColorsModule::dependencies() const
{
  // The delegate of the terminology column asks the application for this module's logic under the
  // same name.
  return QStringList() << "Terminologies";
}

//-----------------------------------------------------------------------------
QStringList qTarnelColorsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLColorNode";
}

//-----------------------------------------------------------------------------
void qTarnelColorsModule::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelColorsModule);
  // The tab exists from construction on, so a scene can arrive before or after setup.
  d->ColorPickerWidget->setKSDLScene(scene);
  this->Superclass::setKSDLScene(scene);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModule::setup()
{
  Q_D(qTarnelColorsModule);
  this->Superclass::setup();
  // The colour legends are drawn in every view, also without the GUI.
  vtkTarnelColorsModuleKSDLDisplayableManager_AutoInit();
  // Both factories are given the manager by class name, so the name here must match the class
  // exactly. The AutoInit call comes first to make the module's classes known to the object
  // factory.
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLColorLegendDisplayableManager");
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLColorLegendDisplayableManager");
  // Null when the running application is not the GUI one; everything below needs its user
  // interface or settings.
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  // The cast gives null for a logic of another type, and the steps that call into the logic test
  // for that.
  vtkTarnelColorLogic* colorLogic = vtkTarnelColorLogic::SafeDownCast(this->logic());
  if (colorLogic && this->appLogic())
  {
    // The two logics are linked in both directions: the application logic hands out this colour
    // logic, and the colour logic can reach the application logic.
    this->appLogic()->SetColorLogic(colorLogic);
    colorLogic->SetKSDLApplicationLogic(this->appLogic());
  }
  if (qTarnelCoreIOManager* ioManager = app->coreIOManager())
  {
    ioManager->registerIO(new qTarnelColorsReader(colorLogic, this));
    ioManager->registerIO(
      new qTarnelNodeWriter("Colors", QString("ColorTableFile"), QStringList() << "vtkKSDLColorNode", true, this));
  }
  // The user's extra colour files, relative ones below the application home.
  // They reach the logic as a list: a path may hold any character.
  if (colorLogic)
  {
    // An unset key gives an empty list, which is still passed on, so the logic then has no user
    // colour files.
    const QStringList paths = app->userSettings()->value("QTCoreModules/Colors/ColorFilePaths").toStringList();
    std::vector<std::string> absolutePaths;
    for (const QString& path : app->toTarnelHomeAbsolutePaths(paths))
    {
      // Stored as UTF-8 bytes. The temporary array lives until the end of this statement, by which
      // time push_back has made its own string.
      absolutePaths.push_back(path.toUtf8().constData());
    }
    colorLogic->SetUserColorFilePaths(absolutePaths);
  }
  // Every colour dialog offers the entries of the scene's colour tables.
  d->ColorPickerWidget->setColorLogic(colorLogic);
  // Registers the tab for colour dialogs in general, not for one instance. Its logic is set just
  // before, so a dialog opened afterwards finds the tab ready.
  ctkColorDialog::insertDefaultTab(-1, d->ColorPickerWidget.data(), "Labels", SIGNAL(colorSelected(QColor)),
    SIGNAL(colorNameSelected(QString)));
  // The handler owns the plug-in; one it refuses is deleted here.
  qTarnelSubjectHierarchyColorLegendPlugin* plugin = new qTarnelSubjectHierarchyColorLegendPlugin;
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelColorsModule::createWidgetRepresentation()
{
  // Created without a parent, so the caller has to take it over.
  return new qTarnelColorsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelColorsModule::createLogic()
{
  // New returns an object with one reference, which passes to the caller and has to be released
  // there.
  return vtkTarnelColorLogic::New();
}

#include "qTarnelColorsModule.moc"

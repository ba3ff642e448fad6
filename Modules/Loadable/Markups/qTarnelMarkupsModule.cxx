#include "qTarnelMarkupsModule.h"

#include "qTarnelAnnotationsReader.h"
#include "qTarnelMarkupsModuleWidget.h"
#include "qTarnelMarkupsReader.h"
#include "qTarnelMarkupsSettingsPanel.h"
#include "qTarnelMarkupsWriter.h"

#include <qKSDLMarkupsAngleMeasurementsWidget.h>
#include <qKSDLMarkupsCurveSettingsWidget.h>
#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <qKSDLMarkupsPlaneWidget.h>
#include <qKSDLMarkupsROIWidget.h>
#include <qKSDLMarkupsToolBar.h>

#include <qTarnelSubjectHierarchyMarkupsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLMarkupsDisplayableManager.h>
#include <vtkTarnelMarkupsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelModuleToolBar.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelSettingsUtils.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelPythonManager.h>

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <vtkTextProperty.h>

#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <ctkSettingsDialog.h>

#include <QScopedPointer>
#include <QSettings>

#include <functional>

namespace
{
/// Makes the view factories exist and enters the markups displayable
/// manager into their class registry when the library is loaded.
struct RegisterMarkupsDisplayableManager
{
  RegisterMarkupsDisplayableManager()
  {
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
    vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct();
  }
};
const RegisterMarkupsDisplayableManager registerMarkupsDisplayableManager;

/// The application's user settings, or without an application \a own made
/// on the default file. A settings object of its own made while the
/// application's holds values not written yet would rewrite the file at once.
QSettings& userSettings(QScopedPointer<QSettings>& own)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->userSettings())
  {
    return *app->userSettings();
  }
  own.reset(new QSettings);
  return *own;
}

QColor toColor(const double rgb[3])
{
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0);
}

/// One key of the default display settings: how to write it from a display
/// node and how to read it into one.
struct DisplaySetting
{
  const char* Key;
  std::function<QVariant(vtkKSDLMarkupsDisplayNode*)> Write;
  std::function<void(vtkKSDLMarkupsDisplayNode*, const QVariant&)> Read;
};

#define MARKUPS_BOOL_SETTING(key, property)                                                            \
  DisplaySetting                                                                                       \
  {                                                                                                    \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(static_cast<bool>(n->Get##property())); }, \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) { n->Set##property(v.toBool()); }            \
  }
#define MARKUPS_DOUBLE_SETTING(key, property)                                                 \
  DisplaySetting                                                                              \
  {                                                                                           \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(n->Get##property()); },           \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) { n->Set##property(v.toDouble()); } \
  }
#define MARKUPS_COLOR_SETTING(key, property)                                                 \
  DisplaySetting                                                                             \
  {                                                                                          \
    key, [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(toColor(n->Get##property())); }, \
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {                                  \
        const QColor c = v.value<QColor>();                                                  \
        n->Set##property(c.redF(), c.greenF(), c.blueF());                                   \
      }                                                                                      \
  }

/// The keys, in the order both operations take them.
const std::vector<DisplaySetting>& displaySettings()
{
  static const std::vector<DisplaySetting> settings = {
    { "Markups/SnapMode",
      [](vtkKSDLMarkupsDisplayNode* n) {
        return QVariant(QString(vtkKSDLMarkupsDisplayNode::GetSnapModeAsString(n->GetSnapMode())));
      },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        n->SetSnapMode(vtkKSDLMarkupsDisplayNode::GetSnapModeFromString(v.toString().toUtf8().constData()));
      } },
    MARKUPS_BOOL_SETTING("Markups/FillVisibility", FillVisibility),
    MARKUPS_BOOL_SETTING("Markups/OutlineVisibility", OutlineVisibility),
    MARKUPS_DOUBLE_SETTING("Markups/FillOpacity", FillOpacity),
    MARKUPS_DOUBLE_SETTING("Markups/OutlineOpacity", OutlineOpacity),
    MARKUPS_DOUBLE_SETTING("Markups/TextScale", TextScale),
    { "Markups/GlyphType", [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(QString(n->GetGlyphTypeAsString())); },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        const int type = vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString(v.toString().toUtf8().constData());
        // A name the display node does not know gives the square.
        n->SetGlyphType(type == 0 ? vtkKSDLMarkupsDisplayNode::Square2D : type);
      } },
    MARKUPS_DOUBLE_SETTING("Markups/GlyphScale", GlyphScale),
    MARKUPS_DOUBLE_SETTING("Markups/GlyphSize", GlyphSize),
    MARKUPS_BOOL_SETTING("Markups/UseGlyphScale", UseGlyphScale),
    MARKUPS_BOOL_SETTING("Markups/SliceProjection", SliceProjection),
    MARKUPS_BOOL_SETTING("Markups/SliceProjectionUseFiducialColor", SliceProjectionUseFiducialColor),
    MARKUPS_BOOL_SETTING("Markups/SliceProjectionOutlinedBehindSlicePlane", SliceProjectionOutlinedBehindSlicePlane),
    MARKUPS_COLOR_SETTING("Markups/SliceProjectionColor", SliceProjectionColor),
    MARKUPS_DOUBLE_SETTING("Markups/SliceProjectionOpacity", SliceProjectionOpacity),
    { "Markups/CurveLineSizeMode",
      [](vtkKSDLMarkupsDisplayNode* n) { return QVariant(QString(n->GetCurveLineSizeModeAsString())); },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        n->SetCurveLineSizeMode(
          vtkKSDLMarkupsDisplayNode::GetCurveLineSizeModeFromString(v.toString().toUtf8().constData()));
      } },
    MARKUPS_DOUBLE_SETTING("Markups/LineThickness", LineThickness),
    MARKUPS_DOUBLE_SETTING("Markups/LineDiameter", LineDiameter),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingStart", LineColorFadingStart),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingEnd", LineColorFadingEnd),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingSaturation", LineColorFadingSaturation),
    MARKUPS_DOUBLE_SETTING("Markups/LineColorFadingHueOffset", LineColorFadingHueOffset),
    MARKUPS_BOOL_SETTING("Markups/OccludedVisibility", OccludedVisibility),
    MARKUPS_DOUBLE_SETTING("Markups/OccludedOpacity", OccludedOpacity),
    { "Markups/TextProperty",
      [](vtkKSDLMarkupsDisplayNode* n) {
        return QVariant(
          QString::fromStdString(vtkKSDLMarkupsDisplayNode::GetTextPropertyAsString(n->GetTextProperty())));
      },
      [](vtkKSDLMarkupsDisplayNode* n, const QVariant& v) {
        vtkKSDLMarkupsDisplayNode::UpdateTextPropertyFromString(v.toString().toStdString(), n->GetTextProperty());
      } },
    MARKUPS_COLOR_SETTING("Markups/SelectedColor", SelectedColor),
    MARKUPS_COLOR_SETTING("Markups/UnselectedColor", Color),
    MARKUPS_COLOR_SETTING("Markups/ActiveColor", ActiveColor),
    MARKUPS_DOUBLE_SETTING("Markups/Opacity", Opacity),
    MARKUPS_DOUBLE_SETTING("Markups/InteractionHandleScale", InteractionHandleScale),
  };
  return settings;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModulePrivate
{
  Q_DECLARE_PUBLIC(qTarnelMarkupsModule);

public:
  qTarnelMarkupsModulePrivate(qTarnelMarkupsModule& object);
  ~qTarnelMarkupsModulePrivate();
  void addToolBar();

  qTarnelMarkupsModule* q_ptr;
  qKSDLMarkupsToolBar* ToolBar = nullptr;
  bool ToolBarOwned = true;
  bool AutoShowToolBar = true;
};

//-----------------------------------------------------------------------------
qTarnelMarkupsModulePrivate::qTarnelMarkupsModulePrivate(qTarnelMarkupsModule& object)
  : q_ptr(&object)
{
  this->ToolBar = new qKSDLMarkupsToolBar;
  this->ToolBar->setWindowTitle(QObject::tr("Markups"));
  this->ToolBar->setObjectName("MarkupsToolbar");
  this->ToolBar->setVisible(false);
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModulePrivate::~qTarnelMarkupsModulePrivate()
{
  // A tool bar that never reached the main window is the module's.
  if (this->ToolBarOwned)
  {
    delete this->ToolBar;
  }
  qKSDLMarkupsOptionsWidgetsFactory::instance()->unregisterAll();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModulePrivate::addToolBar()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || !app->mainWindow())
  {
    qDebug("qTarnelMarkupsModulePrivate::addToolBar: no main window is available, toolbar is not added");
    return;
  }
  // Named before it goes in: the window's saved state finds it by this name.
  this->ToolBar->setWindowTitle(qTarnelMarkupsModule::tr("Markups"));
  this->ToolBar->setObjectName("MarkupsToolBar");
  qTarnelModuleToolBar::addToMainWindow(this->ToolBar);
  this->ToolBarOwned = false;
  this->ToolBar->initializeToolBarLayout();
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModule::qTarnelMarkupsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsModulePrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModule::~qTarnelMarkupsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelMarkupsModule::title() const
{
  return tr("Markups");
}

QStringList qTarnelMarkupsModule::categories() const
{
  return QStringList() << QString() << qTarnelAbstractCoreModule::tr("Informatics");
}

QStringList qTarnelMarkupsModule::contributors() const
{
  return QStringList() << tr("The Tarnel developers");
}

QString qTarnelMarkupsModule::helpText() const
{
  return tr("A module to create and manage markups in 2D and 3D. This module replaced the former Annotations module.") +
         this->defaultDocumentationLink();
}

QString qTarnelMarkupsModule::acknowledgementText() const
{
  return tr("The markups module was written for Tarnel by its developers, with thanks to the organisations that "
            "supported the work and to the user community for its feedback.");
}

QStringList qTarnelMarkupsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLMarkupsNode";
}

QIcon qTarnelMarkupsModule::icon() const
{
  return QIcon(":/Icons/Markups.png");
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelMarkupsModule::createLogic()
{
  return vtkTarnelMarkupsLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::setup()
{
  Q_D(qTarnelMarkupsModule);
  this->Superclass::setup();
  vtkTarnelMarkupsLogic* logic = vtkTarnelMarkupsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": cannot get Markups logic.";
    return;
  }
  // 1. The views draw markups and let the mouse edit them.
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLMarkupsDisplayableManager");
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLMarkupsDisplayableManager");

  // 2. Readers and writer: with the GUI application's IO manager, else the
  // core one (a core launch loads and saves markups too).
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  qTarnelCoreIOManager* ioManager = app && app->ioManager() ? app->ioManager()
                                    : coreApp               ? coreApp->coreIOManager()
                                                            : nullptr;
  if (ioManager)
  {
    ioManager->registerIO(new qTarnelMarkupsReader(logic, this));
    ioManager->registerIO(new qTarnelAnnotationsReader(logic, this));
    ioManager->registerIO(new qTarnelMarkupsWriter(this));
  }
  else
  {
    qWarning() << Q_FUNC_INFO << ": no IO manager; markups files cannot be read or written";
  }

  // 3. The tool bar, and the settings page of the default display.
  d->addToolBar();
  if (app && app->settingsDialog())
  {
    qTarnelMarkupsSettingsPanel* panel = new qTarnelMarkupsSettingsPanel;
    app->settingsDialog()->addPanel(tr("Markups"), panel);
    panel->setMarkupsLogic(logic);
  }

  // 4. The subject hierarchy plug-in.
  qTarnelSubjectHierarchyMarkupsPlugin* plugin = new qTarnelSubjectHierarchyMarkupsPlugin();
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }

  // 5. The Python helpers.
  if (app && !qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) && app->pythonManager())
  {
    app->pythonManager()->executeString("import MarkupsLib", ctkAbstractPythonManager::FileInput);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  vtkTarnelMarkupsLogic* logic = vtkTarnelMarkupsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << " failed: logic is invalid";
    return;
  }
  // The defaults the user saved, and every key written so that the settings
  // file shows them all.
  readDefaultMarkupsDisplaySettings(logic->GetDefaultMarkupsDisplayNode());
  writeDefaultMarkupsDisplaySettings(logic->GetDefaultMarkupsDisplayNode());
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelMarkupsModule::createWidgetRepresentation()
{
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  factory->registerOptionsWidget(new qKSDLMarkupsAngleMeasurementsWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsCurveSettingsWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsPlaneWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsROIWidget);
  qTarnelMarkupsModuleWidget* panel = new qTarnelMarkupsModuleWidget;
  panel->setCreateMarkupsButtonsColumns(4);
  return panel;
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar* qTarnelMarkupsModule::toolBar()
{
  Q_D(qTarnelMarkupsModule);
  return d->ToolBar;
}

bool qTarnelMarkupsModule::isToolBarVisible()
{
  Q_D(qTarnelMarkupsModule);
  return d->ToolBar->isVisible();
}

void qTarnelMarkupsModule::setToolBarVisible(bool visible)
{
  Q_D(qTarnelMarkupsModule);
  d->ToolBar->setVisible(visible);
}

bool qTarnelMarkupsModule::autoShowToolBar()
{
  Q_D(qTarnelMarkupsModule);
  return d->AutoShowToolBar;
}

void qTarnelMarkupsModule::setAutoShowToolBar(bool autoShow)
{
  Q_D(qTarnelMarkupsModule);
  d->AutoShowToolBar = autoShow;
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsModule::showMarkups(vtkKSDLMarkupsNode* markupsNode)
{
  Q_UNUSED(markupsNode);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* manager = app ? app->moduleManager() : nullptr;
  qTarnelMarkupsModule* module = manager ? qobject_cast<qTarnelMarkupsModule*>(manager->module("Markups")) : nullptr;
  if (!module)
  {
    qCritical("Markups module is not available");
    return false;
  }
  if (module->autoShowToolBar())
  {
    module->setToolBarVisible(true);
  }
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode)
{
  if (!markupsDisplayNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: markupsDisplayNode is invalid";
    return;
  }
  QScopedPointer<QSettings> own;
  QSettings& settings = userSettings(own);
  for (const DisplaySetting& setting : displaySettings())
  {
    if (settings.contains(setting.Key))
    {
      setting.Read(markupsDisplayNode, settings.value(setting.Key));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode)
{
  if (!markupsDisplayNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: markupsDisplayNode is invalid";
    return;
  }
  QScopedPointer<QSettings> own;
  QSettings& settings = userSettings(own);
  for (const DisplaySetting& setting : displaySettings())
  {
    qTarnelSettingsUtils::setValueIfChanged(settings, setting.Key, setting.Write(markupsDisplayNode));
  }
}

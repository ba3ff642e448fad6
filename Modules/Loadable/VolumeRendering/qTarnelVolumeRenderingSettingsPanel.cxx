/*
 * Keeps the widgets of a settings page, the stored settings and the running application in step.
 * Setters change a widget; its signal runs a slot that passes the value to the logic or to the 3D
 * views and then emits the property's change signal. The view slots need a logic with a scene and
 * do nothing without one, so values restored while the page is built wait in the widgets until
 * startup completes and updateDefaultViewNodeFromWidget pushes them. The rendering method follows
 * its own path, since its choices come from the logic.
 */
#include "qTarnelVolumeRenderingSettingsPanel.h"

#include "ui_qTarnelVolumeRenderingSettingsPanel.h"

#include <vtkTarnelVolumeRenderingLogic.h>

#include <qTarnelApplication.h>

#include <ctkSettingsDialog.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkSmartPointer.h>

#include <QSettings>

#include <functional>
#include <vector>

namespace
{
// Class name preselected when the logic names no default method. It is looked up in the combo
// box's item data, so it selects something only if the logic lists that class.
const char* const DefaultRenderingMethodClass = "vtkKSDLGPURayCastVolumeRenderingDisplayNode";
}

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingSettingsPanelPrivate : public Ui_qTarnelVolumeRenderingSettingsPanel
{
  Q_DECLARE_PUBLIC(qTarnelVolumeRenderingSettingsPanel);

protected:
  qTarnelVolumeRenderingSettingsPanel* const q_ptr;

public:
  explicit qTarnelVolumeRenderingSettingsPanelPrivate(qTarnelVolumeRenderingSettingsPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
  void addRenderingMethod(const QString& text, const QString& className);
  vtkKSDLViewNode* defaultKsdlViewNode();
  QSettings* settings() const;
  /// Sets a value on the default 3D view node and on every 3D view of the
  /// scene; false without logic or scene.
  bool applyToViews(const std::function<void(vtkKSDLViewNode*)>& apply);

  vtkSmartPointer<vtkTarnelVolumeRenderingLogic> VolumeRenderingLogic;
};

//-----------------------------------------------------------------------------
QSettings* qTarnelVolumeRenderingSettingsPanelPrivate::settings() const
{
  // The settings dialog's own store is preferred, with the user settings as fallback when there is
  // no dialog or it has no store. Without an application the result is null.
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return nullptr;
  }
  return app->settingsDialog() && app->settingsDialog()->settings() ? app->settingsDialog()->settings()
                                                                    : app->userSettings();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanelPrivate::init()
{
  // Each control is filled and connected before its property is registered, so a stored value that
  // registration puts into the widget already finds the slot in place. No logic is set at this
  // point, so those slots return without touching a view.
  Q_Q(qTarnelVolumeRenderingSettingsPanel);
  this->setupUi(q);
  QSettings* store = this->settings();

  // Items are added in enum order because the slots use the item index as the quality value
  // itself. This holds only while Adaptive is 0 and the values up to Maximum have no gaps; an item
  // inserted elsewhere would shift the ones after it.
  for (int quality = vtkKSDLViewNode::Adaptive; quality <= vtkKSDLViewNode::Maximum; ++quality)
  {
    this->QualityControlComboBox->addItem(vtkKSDLViewNode::GetVolumeRenderingQualityAsString(quality));
  }
  this->QualityControlComboBox->setCurrentIndex(vtkKSDLViewNode::Normal);
  QObject::connect(this->QualityControlComboBox, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onDefaultQualityChanged(int)));
  q->registerProperty("VolumeRendering/DefaultQuality", q, "defaultQuality", SIGNAL(defaultQualityChanged(QString)),
    QString(), ctkSettingsPanel::OptionNone, store);

  QObject::connect(this->InteractiveSpeedSlider, SIGNAL(valueChanged(double)), q,
    SLOT(onDefaultInteractiveSpeedChanged(double)));
  q->registerProperty("VolumeRendering/DefaultInteractiveSpeed", q, "defaultInteractiveSpeed",
    SIGNAL(defaultInteractiveSpeedChanged(int)), QString(), ctkSettingsPanel::OptionNone, store);

  QObject::connect(this->SurfaceSmoothingCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(onDefaultSurfaceSmoothingChanged(bool)));
  q->registerProperty("VolumeRendering/DefaultSurfaceSmoothing", q, "defaultSurfaceSmoothing",
    SIGNAL(defaultSurfaceSmoothingChanged(bool)), QString(), ctkSettingsPanel::OptionNone, store);

  QObject::connect(this->AutoReleaseGraphicsResourcesCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(onDefaultAutoReleaseGraphicsResourcesChanged(bool)));
  q->registerProperty("VolumeRendering/DefaultAutoReleaseGraphicsResources", q, "defaultAutoReleaseGraphicsResources",
    SIGNAL(defaultAutoReleaseGraphicsResourcesChanged(bool)), QString(), ctkSettingsPanel::OptionNone, store);

  // The memory controls are hidden, yet the property stays registered, so a stored size still
  // reaches the views. Clearing the selection before the connections are made keeps this step from
  // running the slot.
  this->GPUMemoryLabel->setVisible(false);
  this->GPUMemoryComboBox->setVisible(false);
  this->GPUMemoryComboBox->setCurrentIndex(-1);
  QObject::connect(this->GPUMemoryComboBox, SIGNAL(editTextChanged(QString)), q, SLOT(onGPUMemoryChanged()));
  QObject::connect(this->GPUMemoryComboBox, SIGNAL(currentTextChanged(QString)), q, SLOT(onGPUMemoryChanged()));
  q->registerProperty("VolumeRendering/GPUMemorySize", q, "gpuMemory", SIGNAL(gpuMemoryChanged(QString)), QString(),
    ctkSettingsPanel::OptionNone, store);

  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    QObject::connect(app, SIGNAL(startupCompleted()), q, SLOT(updateDefaultViewNodeFromWidget()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanelPrivate::addRenderingMethod(const QString& text, const QString& className)
{
  this->RenderingMethodComboBox->addItem(text, className);
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qTarnelVolumeRenderingSettingsPanelPrivate::defaultKsdlViewNode()
{
  // Finds the scene's default view node and makes one when the scene has none, so that a default
  // can be written before any view exists. Returns null without a logic or a scene.
  vtkKSDLScene* scene = this->VolumeRenderingLogic ? this->VolumeRenderingLogic->GetKSDLScene() : nullptr;
  if (!scene)
  {
    return nullptr;
  }
  vtkKSDLNode* node = scene->GetDefaultNodeByClass("vtkKSDLViewNode");
  if (!node)
  {
    // Take adopts the reference that CreateNodeByClass returns, so leaving this block releases it.
    // The node is then asked back from the scene, since the pointer returned must be one that the
    // scene holds.
    vtkSmartPointer<vtkKSDLNode> created =
      vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLViewNode"));
    if (created)
    {
      scene->AddDefaultNode(created);
      node = scene->GetDefaultNodeByClass("vtkKSDLViewNode");
    }
  }
  return vtkKSDLViewNode::SafeDownCast(node);
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingSettingsPanelPrivate::applyToViews(const std::function<void(vtkKSDLViewNode*)>& apply)
{
  vtkKSDLScene* scene = this->VolumeRenderingLogic ? this->VolumeRenderingLogic->GetKSDLScene() : nullptr;
  if (!scene)
  {
    return false;
  }
  if (vtkKSDLViewNode* defaultView = this->defaultKsdlViewNode())
  {
    apply(defaultView);
  }
  std::vector<vtkKSDLNode*> views;
  scene->GetNodesByClass("vtkKSDLViewNode", views);
  for (vtkKSDLNode* view : views)
  {
    apply(vtkKSDLViewNode::SafeDownCast(view));
  }
  // True tells that there was a scene to write to, not that a view was changed: a scene with no
  // views gives true as well.
  return true;
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingSettingsPanel::qTarnelVolumeRenderingSettingsPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingSettingsPanelPrivate(*this))
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingSettingsPanel::~qTarnelVolumeRenderingSettingsPanel() = default;

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic* logic)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // The old logic must still be in the member here, as qvtkReconnect drops its observer and
  // watches the new one. Assigning first would leave the old logic connected to this panel.
  this->qvtkReconnect(d->VolumeRenderingLogic, logic, vtkCommand::ModifiedEvent, this,
    SLOT(onVolumeRenderingLogicModified()));
  d->VolumeRenderingLogic = logic;
  // The combo box is filled before the property is registered below: a stored method is found by
  // its item data, and in an empty list the search would give -1 and lose the choice.
  this->onVolumeRenderingLogicModified();
  if (logic)
  {
    this->registerProperty("VolumeRendering/RenderingMethod", this, "defaultRenderingMethod",
      SIGNAL(defaultRenderingMethodChanged(QString)), QString(), ctkSettingsPanel::OptionNone, d->settings());
  }
}

//-----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic* qTarnelVolumeRenderingSettingsPanel::volumeRenderingLogic() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return d->VolumeRenderingLogic;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onVolumeRenderingLogicModified()
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  if (!d->VolumeRenderingLogic)
  {
    return;
  }
  const vtkTarnelVolumeRenderingLogic::RenderingMethodsType& methods = d->VolumeRenderingLogic->GetRenderingMethods();
  if (d->RenderingMethodComboBox->count() != static_cast<int>(methods.size()))
  {
    // The list is made anew so that it never holds a method twice.
    const QSignalBlocker blocker(d->RenderingMethodComboBox);
    // Adding the first item to an empty combo box selects it. With the signals blocked, that does
    // not make the first method the logic's default.
    d->RenderingMethodComboBox->clear();
    for (const auto& method : methods)
    {
      d->addRenderingMethod(QString::fromStdString(method.first), QString::fromStdString(method.second));
    }
  }
  // This method runs at each change of the logic, so a plain connection would add up and call the
  // slot several times for one selection.
  QObject::connect(d->RenderingMethodComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onDefaultRenderingMethodChanged(int)), Qt::UniqueConnection);
  const char* method = d->VolumeRenderingLogic->GetDefaultRenderingMethod();
  const QString className = method ? QString::fromUtf8(method) : QString(DefaultRenderingMethodClass);
  // Signals are live again here, so a changed index runs the slot and writes the method back to
  // the logic. If that modifies the logic and brings control here again, the index is already
  // right and setCurrentIndex emits nothing, which ends the cycle. A class missing from the list
  // gives -1, meaning no selection.
  d->RenderingMethodComboBox->setCurrentIndex(
    d->RenderingMethodComboBox->findData(className, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingSettingsPanel::defaultRenderingMethod() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return d->RenderingMethodComboBox->currentData().toString();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setDefaultRenderingMethod(const QString& method)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // An unknown class name gives index -1 and clears the selection. The logic is updated by the
  // index change signal, not here, so setting the method already selected does nothing.
  d->RenderingMethodComboBox->setCurrentIndex(
    d->RenderingMethodComboBox->findData(method, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onDefaultRenderingMethodChanged(int /*index*/)
{
  this->updateVolumeRenderingLogicDefaultRenderingMethod();
  emit this->defaultRenderingMethodChanged(this->defaultRenderingMethod());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::updateVolumeRenderingLogicDefaultRenderingMethod()
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  if (!d->VolumeRenderingLogic)
  {
    return;
  }
  const QByteArray method = this->defaultRenderingMethod().toUtf8();
  // No item chosen (a stored method this build does not have) leaves the
  // logic's method as it is.
  if (method.isEmpty())
  {
    return;
  }
  d->VolumeRenderingLogic->SetDefaultRenderingMethod(method.constData());
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingSettingsPanel::defaultQuality() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return vtkKSDLViewNode::GetVolumeRenderingQualityAsString(d->QualityControlComboBox->currentIndex());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setDefaultQuality(const QString& quality)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // The exact, case-sensitive search must find the same text that
  // GetVolumeRenderingQualityAsString gave to the item; other text gives -1 and empties the
  // selection.
  d->QualityControlComboBox->setCurrentIndex(
    d->QualityControlComboBox->findText(quality, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onDefaultQualityChanged(int index)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // No item (a stored quality name this build does not have) is no
  // quality: the views keep theirs.
  if (index < 0 || !d->applyToViews([index](vtkKSDLViewNode* view) { view->SetVolumeRenderingQuality(index); }))
  {
    return;
  }
  // Emitted only after the scene could take the value. Without a scene the change stays in the
  // widget and listeners hear nothing of it.
  emit this->defaultQualityChanged(vtkKSDLViewNode::GetVolumeRenderingQualityAsString(index));
}

//-----------------------------------------------------------------------------
int qTarnelVolumeRenderingSettingsPanel::defaultInteractiveSpeed() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return static_cast<int>(d->InteractiveSpeedSlider->value());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setDefaultInteractiveSpeed(int interactiveSpeed)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  d->InteractiveSpeedSlider->setValue(interactiveSpeed);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onDefaultInteractiveSpeedChanged(double value)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // The fraction is cut, not rounded: a slider value of 9.7 gives 9 frames per second, the same as
  // defaultInteractiveSpeed reports.
  const int fps = static_cast<int>(value);
  if (!d->applyToViews([fps](vtkKSDLViewNode* view) { view->SetExpectedFPS(fps); }))
  {
    return;
  }
  emit this->defaultInteractiveSpeedChanged(fps);
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingSettingsPanel::defaultSurfaceSmoothing() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return d->SurfaceSmoothingCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setDefaultSurfaceSmoothing(bool surfaceSmoothing)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  d->SurfaceSmoothingCheckBox->setChecked(surfaceSmoothing);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onDefaultSurfaceSmoothingChanged(bool on)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  if (!d->applyToViews([on](vtkKSDLViewNode* view) { view->SetVolumeRenderingSurfaceSmoothing(on); }))
  {
    return;
  }
  emit this->defaultSurfaceSmoothingChanged(on);
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingSettingsPanel::defaultAutoReleaseGraphicsResources() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return d->AutoReleaseGraphicsResourcesCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setDefaultAutoReleaseGraphicsResources(bool autoRelease)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  d->AutoReleaseGraphicsResourcesCheckBox->setChecked(autoRelease);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onDefaultAutoReleaseGraphicsResourcesChanged(bool on)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  if (!d->applyToViews([on](vtkKSDLViewNode* view) { view->SetAutoReleaseGraphicsResources(on); }))
  {
    return;
  }
  emit this->defaultAutoReleaseGraphicsResourcesChanged(on);
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingSettingsPanel::gpuMemory() const
{
  Q_D(const qTarnelVolumeRenderingSettingsPanel);
  return d->GPUMemoryComboBox->currentGPUMemoryAsString();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::setGPUMemory(const QString& gpuMemory)
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  d->GPUMemoryComboBox->setCurrentGPUMemoryFromString(gpuMemory);
  // Called directly so that the views get the size even when the combo box text did not change and
  // no signal was sent.
  this->onGPUMemoryChanged();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::onGPUMemoryChanged()
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // Read from the combo box rather than from a signal argument, since two signals and the setter
  // share this slot. Views take the size as a number of megabytes; the property and its signal
  // carry it as text.
  const int memory = d->GPUMemoryComboBox->currentGPUMemoryInMB();
  if (!d->applyToViews([memory](vtkKSDLViewNode* view) { view->SetGPUMemorySize(memory); }))
  {
    return;
  }
  emit this->gpuMemoryChanged(d->GPUMemoryComboBox->currentGPUMemoryAsString());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingSettingsPanel::updateDefaultViewNodeFromWidget()
{
  Q_D(qTarnelVolumeRenderingSettingsPanel);
  // The slots are called directly because setting a widget to the value it already has sends no
  // signal. Each one writes its current widget value to the default view node and to the views
  // present, then emits its change signal; an unselected quality is skipped.
  this->onDefaultQualityChanged(d->QualityControlComboBox->currentIndex());
  this->onDefaultInteractiveSpeedChanged(d->InteractiveSpeedSlider->value());
  this->onDefaultSurfaceSmoothingChanged(d->SurfaceSmoothingCheckBox->isChecked());
  this->onDefaultAutoReleaseGraphicsResourcesChanged(d->AutoReleaseGraphicsResourcesCheckBox->isChecked());
  this->onGPUMemoryChanged();
}

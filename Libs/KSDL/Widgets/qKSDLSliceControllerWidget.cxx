#include "qKSDLSliceControllerWidget_p.h"

#include <ctkPopupWidget.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkStringArray.h>

#include <QButtonGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace
{
/// Pauses the application's rendering for the lifetime of the object, when
/// the slice-view factory has an application logic.
class RenderPause
{
public:
  RenderPause()
    : Logic(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic())
  {
    if (this->Logic)
    {
      this->Logic->PauseRender();
    }
  }
  ~RenderPause()
  {
    if (this->Logic)
    {
      this->Logic->ResumeRender();
    }
  }

private:
  vtkKSDLApplicationLogic* Logic;
};
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidgetPrivate::qKSDLSliceControllerWidgetPrivate(qKSDLSliceControllerWidget& object)
  : Superclass(object)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidgetPrivate::~qKSDLSliceControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupPopupUi()
{
  Q_Q(qKSDLSliceControllerWidget);
  this->Superclass::setupPopupUi();
  this->Ui_qKSDLSliceControllerWidget::setupUi(this->PopupWidget);

  QObject::connect(this->SliceLinkButton, SIGNAL(clicked(bool)), q, SLOT(setSliceLink(bool)));
  QObject::connect(this->SliceVisibilityButton, SIGNAL(toggled(bool)), q, SLOT(setSliceVisible(bool)));
  QObject::connect(this->SliceOrientationSelector, SIGNAL(currentTextChanged(QString)), q, SLOT(setSliceOrientation(QString)));
  QObject::connect(this->LabelMapComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onLabelMapNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onForegroundLayerNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->BackgroundComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onBackgroundLayerNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->LabelMapOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setLabelMapOpacity(double)));
  QObject::connect(this->ForegroundOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setForegroundOpacity(double)));
  QObject::connect(this->LabelMapOutlineButton, SIGNAL(toggled(bool)), q, SLOT(showLabelOutline(bool)));
  QObject::connect(this->MoreButton, SIGNAL(toggled(bool)), q, SLOT(moveBackgroundComboBox(bool)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->LabelMapComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ForegroundComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->BackgroundComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::init()
{
  Q_Q(qKSDLSliceControllerWidget);
  this->Superclass::init();

  this->FitToWindowToolButton = new QToolButton(q);
  this->FitToWindowToolButton->setObjectName("FitToWindowToolButton");
  this->FitToWindowToolButton->setAutoRaise(true);
  this->FitToWindowToolButton->setToolTip(qKSDLSliceControllerWidget::tr("Adjust the Slice Viewer's field of view to match the extent of lowest non-None volume layer (bg, then fg, then label)."));
  this->FitToWindowToolButton->setText(qKSDLSliceControllerWidget::tr("Fit"));
  QObject::connect(this->FitToWindowToolButton, SIGNAL(clicked()), q, SLOT(fitSliceToBackground()));
  this->BarLayout->insertWidget(2, this->FitToWindowToolButton);

  this->SliceOffsetSlider = new ctkSliderWidget(q);
  this->SliceOffsetSlider->setObjectName("SliceOffsetSlider");
  this->SliceOffsetSlider->setTracking(false);
  this->SliceOffsetSlider->setToolTip(qKSDLSliceControllerWidget::tr("Slice distance from RAS origin"));
  this->SliceOffsetSlider->setRange(-1.0, 1.0);
  this->SliceOffsetSlider->setEnabled(false);
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueChanged(double)), q, SLOT(setSliceOffsetValue(double)), Qt::QueuedConnection);
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueIsChanging(double)), q, SLOT(trackSliceOffsetValue(double)), Qt::QueuedConnection);
  this->BarLayout->addWidget(this->SliceOffsetSlider, 1);

  this->MoreButton->setChecked(false);
  q->moveBackgroundComboBox(false);

  vtkNew<vtkKSDLSliceLogic> logic;
  logic->SetKSDLApplicationLogic(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic());
  q->setSliceLogic(logic);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setColor(QColor barColor)
{
  this->Superclass::setColor(barColor);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setSelectorsBlocked(bool blocked)
{
  this->LabelMapComboBox->blockSignals(blocked);
  this->ForegroundComboBox->blockSignals(blocked);
  this->BackgroundComboBox->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOrientationSelector(vtkKSDLSliceNode* sliceNode, QComboBox* box)
{
  if (!sliceNode || !box)
  {
    return;
  }
  const bool wasBlocked = box->blockSignals(true);
  box->clear();
  vtkNew<vtkStringArray> names;
  sliceNode->GetSliceOrientationPresetNames(names);
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    box->addItem(QString::fromStdString(names->GetValue(i)));
  }
  const QString current = QString::fromUtf8(sliceNode->GetOrientation() ? sliceNode->GetOrientation() : "");
  if (current == "Reformat")
  {
    box->addItem("Reformat");
  }
  box->setCurrentIndex(box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
  box->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSliceLogicModifiedEvent()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  if (sliceNode != q->ksdlViewNode())
  {
    q->setKSDLViewNode(sliceNode);
  }
  q->setEnabled(sliceNode != nullptr);

  vtkKSDLSliceCompositeNode* compositeNode = this->SliceLogic ? this->SliceLogic->GetSliceCompositeNode() : nullptr;
  if (compositeNode != this->KSDLSliceCompositeNode)
  {
    this->qvtkReconnect(this->KSDLSliceCompositeNode, compositeNode, vtkCommand::ModifiedEvent, this,
      SLOT(updateWidgetFromKSDLSliceCompositeNode()));
    this->KSDLSliceCompositeNode = compositeNode;
    if (compositeNode)
    {
      this->updateWidgetFromKSDLSliceCompositeNode();
    }
  }

  vtkAlgorithmOutput* connection = this->SliceLogic ? this->SliceLogic->GetImageDataConnection() : nullptr;
  if (connection != this->ImageDataConnection)
  {
    this->ImageDataConnection = connection;
    emit q->imageDataConnectionChanged(connection);
  }
  this->updateSliceOffsetRange();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOffsetRange()
{
  Q_Q(qKSDLSliceControllerWidget);
  double range[2] = { -1.0, 1.0 };
  double resolution = 1.0;
  if (!this->SliceLogic || !this->SliceLogic->GetSliceOffsetRangeResolution(range, resolution))
  {
    return;
  }
  const bool wasBlocked = this->SliceOffsetSlider->blockSignals(true);
  this->SliceOffsetSlider->setRange(range[0], range[1]);
  q->setSliceOffsetResolution(resolution);
  this->SliceOffsetSlider->setValue(this->SliceLogic->GetSliceOffset());
  this->SliceOffsetSlider->blockSignals(wasBlocked);
  emit q->renderRequested();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromKSDLSliceNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* sliceNode = q->ksdlSliceNode();
  if (!sliceNode)
  {
    return;
  }
  double color[3] = { 0.0, 0.0, 0.0 };
  sliceNode->GetLayoutColor(color);
  this->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  this->ViewLabel->setText(QString::fromUtf8(sliceNode->GetLayoutLabel()));
  updateSliceOrientationSelector(sliceNode, this->SliceOrientationSelector);

  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  const double normal[3] = { sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2) };
  const QString positive = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, true, 1.0));
  const QString negative = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, false, 1.0));
  this->SliceOffsetSlider->setToolTip(QString("%1 <-----> %2").arg(negative, positive));
  this->SliceOffsetSlider->setPrefix(QString("%1: ").arg(positive));

  bool wasBlocked = this->LabelMapOutlineButton->blockSignals(true);
  this->LabelMapOutlineButton->setChecked(sliceNode->GetUseLabelOutline() != 0);
  this->LabelMapOutlineButton->blockSignals(wasBlocked);
  wasBlocked = this->SliceVisibilityButton->blockSignals(true);
  this->SliceVisibilityButton->setChecked(sliceNode->GetSliceVisible() != 0);
  this->SliceVisibilityButton->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromKSDLSliceCompositeNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  if (!scene || scene->IsBatchProcessing() || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  vtkKSDLSliceCompositeNode* node = this->KSDLSliceCompositeNode;
  this->SliceLinkButton->setChecked(node->GetLinkedControl() != 0);

  this->setSelectorsBlocked(true);
  this->LabelMapComboBox->setCurrentNodeID(QString::fromUtf8(node->GetLabelVolumeID() ? node->GetLabelVolumeID() : ""));
  this->ForegroundComboBox->setCurrentNodeID(QString::fromUtf8(node->GetForegroundVolumeID() ? node->GetForegroundVolumeID() : ""));
  this->BackgroundComboBox->setCurrentNodeID(QString::fromUtf8(node->GetBackgroundVolumeID() ? node->GetBackgroundVolumeID() : ""));
  this->setSelectorsBlocked(false);

  const bool hasLabel = this->LabelMapComboBox->currentNode() != nullptr;
  const bool hasForeground = this->ForegroundComboBox->currentNode() != nullptr;
  const bool hasBackground = this->BackgroundComboBox->currentNode() != nullptr;
  this->LabelMapIconLabel->setEnabled(hasLabel);
  this->LabelMapOpacitySlider->setEnabled(hasLabel);
  this->LabelMapOutlineButton->setEnabled(hasLabel);
  this->ForegroundIconLabel->setEnabled(hasForeground);
  this->ForegroundOpacitySlider->setEnabled(hasForeground);
  this->BackgroundIconLabel->setEnabled(hasBackground);

  bool wasBlocked = this->LabelMapOpacitySlider->blockSignals(true);
  this->LabelMapOpacitySlider->setValue(node->GetLabelOpacity());
  this->LabelMapOpacitySlider->blockSignals(wasBlocked);
  wasBlocked = this->ForegroundOpacitySlider->blockSignals(true);
  this->ForegroundOpacitySlider->setValue(node->GetForegroundOpacity());
  this->ForegroundOpacitySlider->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromKSDLScene()
{
  this->updateWidgetFromKSDLSliceCompositeNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onForegroundLayerNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundVolumeFlag);
  this->KSDLSliceCompositeNode->SetForegroundVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onBackgroundLayerNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::BackgroundVolumeFlag);
  this->KSDLSliceCompositeNode->SetBackgroundVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onLabelMapNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::LabelVolumeFlag);
  this->KSDLSliceCompositeNode->SetLabelVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOffsetSliderVisibility()
{
  // The bar shows the slider or, in its place, nothing (the slider keeps its
  // value for the vertical controller and the scripts).
  this->SliceOffsetSlider->setVisible(this->ShowSliceOffsetSlider);
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::qKSDLSliceControllerWidget(QWidget* parent)
  : Superclass(new qKSDLSliceControllerWidgetPrivate(*this), parent)
{
  Q_D(qKSDLSliceControllerWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::qKSDLSliceControllerWidget(qKSDLSliceControllerWidgetPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::~qKSDLSliceControllerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLogic(vtkKSDLSliceLogic* logic)
{
  Q_D(qKSDLSliceControllerWidget);
  if (logic == d->SliceLogic)
  {
    return;
  }
  d->qvtkReconnect(d->SliceLogic, logic, vtkCommand::ModifiedEvent, d, SLOT(onSliceLogicModifiedEvent()));
  d->SliceLogic = logic;
  if (logic && logic->GetKSDLScene())
  {
    this->setKSDLScene(logic->GetKSDLScene());
  }
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceLogic* qKSDLSliceControllerWidget::sliceLogic() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceLogic;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  if (newSliceNode && newSliceNode->GetScene())
  {
    this->setKSDLScene(newSliceNode->GetScene());
  }
  d->SliceLogic->SetSliceNode(newSliceNode);
  // The logic takes the composite node of the same layout name with it.
  if (newSliceNode && newSliceNode->GetLayoutName() && newSliceNode->GetScene() && !d->SliceLogic->GetSliceCompositeNode())
  {
    d->SliceLogic->AddSliceNode(newSliceNode->GetLayoutName());
  }
  // The logic reports the new node through its modified event; refresh now
  // as well in case the logic already had it.
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceNode* qKSDLSliceControllerWidget::ksdlSliceNode() const
{
  return vtkKSDLSliceNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
vtkKSDLSliceCompositeNode* qKSDLSliceControllerWidget::ksdlSliceCompositeNode() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->KSDLSliceCompositeNode;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSliceControllerWidget);
  if (newScene == this->ksdlScene())
  {
    return;
  }
  d->qvtkReconnect(this->ksdlScene(), newScene, vtkKSDLScene::EndBatchProcessEvent, d, SLOT(updateFromKSDLScene()));
  if (d->SliceLogic)
  {
    d->SliceLogic->SetKSDLScene(newScene);
  }
  d->setSelectorsBlocked(true);
  this->Superclass::setKSDLScene(newScene);
  d->setSelectorsBlocked(false);
  d->SliceOffsetSlider->setEnabled(newScene != nullptr);
  if (newScene)
  {
    d->updateWidgetFromKSDLSliceCompositeNode();
  }
  // the logic found or made its nodes in the new scene
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::updateWidgetFromKSDLView()
{
  Q_D(qKSDLSliceControllerWidget);
  this->Superclass::updateWidgetFromKSDLView();
  d->updateWidgetFromKSDLSliceNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLogics(vtkCollection* logics)
{
  Q_D(qKSDLSliceControllerWidget);
  d->SliceLogics = logics;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setControllerButtonGroup(QButtonGroup* group)
{
  Q_D(qKSDLSliceControllerWidget);
  if (group == d->ControllerButtonGroup)
  {
    return;
  }
  if (group && group->exclusive())
  {
    qCritical() << "qKSDLSliceControllerWidget::setControllerButtonGroup - newButtonGroup shouldn't be exclusive - See QButtonGroup::setExclusive()";
  }
  d->ControllerButtonGroup = group;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewSize(const QSize& size)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ViewSize = size;
  if (d->SliceLogic)
  {
    d->SliceLogic->ResizeSliceNode(size.width(), size.height());
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setImageDataConnection(vtkAlgorithmOutput* connection)
{
  Q_D(qKSDLSliceControllerWidget);
  if (connection == d->ImageDataConnection)
  {
    return;
  }
  d->ImageDataConnection = connection;
  emit imageDataConnectionChanged(connection);
}

//-----------------------------------------------------------------------------
vtkAlgorithmOutput* qKSDLSliceControllerWidget::imageDataConnection() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->ImageDataConnection;
}

//-----------------------------------------------------------------------------
ctkSliderWidget* qKSDLSliceControllerWidget::sliceOffsetSlider() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceOffsetSlider;
}

//-----------------------------------------------------------------------------
QToolButton* qKSDLSliceControllerWidget::fitToWindowToolButton() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->FitToWindowToolButton;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetRange(double min, double max)
{
  Q_D(qKSDLSliceControllerWidget);
  d->SliceOffsetSlider->setRange(min, max);
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLSliceControllerWidget::saveNodesForUndo(const QString& className)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return nullptr;
  }
  vtkCollection* nodes = scene->GetNodesByClass(className.toUtf8().constData());
  if (nodes)
  {
    scene->SaveStateForUndo();
  }
  return nodes;
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewName() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::sliceViewName failed: KSDLSliceNode is invalid";
    return QString();
  }
  return QString::fromUtf8(node->GetLayoutName() ? node->GetLayoutName() : "");
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewName(const QString& name)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::setSliceViewName failed: KSDLSliceNode is invalid";
    return;
  }
  node->SetLayoutName(name.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewLabel() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: must set view node first";
    return QString();
  }
  return QString::fromUtf8(node->GetLayoutLabel());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewLabel(const QString& label)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: must set view node first";
    return;
  }
  node->SetLayoutLabel(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QColor qKSDLSliceControllerWidget::sliceViewColor() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->color();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewColor(const QColor& color)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::setSliceViewColor failed: KSDLSliceNode is invalid";
    return;
  }
  node->SetLayoutColor(color.redF(), color.greenF(), color.blueF());
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isLinked() const
{
  Q_D(const qKSDLSliceControllerWidget);
  if (d->KSDLSliceCompositeNode)
  {
    return d->KSDLSliceCompositeNode->GetLinkedControl() != 0;
  }
  return d->SliceLinkButton->isChecked();
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isCompareView() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  return node && node->GetLayoutName() && QString::fromUtf8(node->GetLayoutName()).startsWith("Compare", Qt::CaseSensitive);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLink(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = vtkKSDLSliceCompositeNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      node->SetLinkedControl(linked ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setHotLinked(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = vtkKSDLSliceCompositeNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      node->SetHotLinkedControl(linked ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
double qKSDLSliceControllerWidget::sliceOffsetResolution() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceOffsetResolution;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetResolution(double resolution)
{
  Q_D(qKSDLSliceControllerWidget);
  d->SliceOffsetResolution = resolution;
  double coefficient = 1.0;
  vtkKSDLScene* scene = this->ksdlScene();
  if (scene)
  {
    auto* selection = vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
    if (selection)
    {
      auto* unit = vtkKSDLUnitNode::SafeDownCast(scene->GetNodeByID(selection->GetUnitNodeID("length")));
      if (unit)
      {
        coefficient = unit->GetDisplayCoefficient();
      }
    }
  }
  const double step = std::max(resolution, 1e-8) * coefficient;
  d->SliceOffsetSlider->setSingleStep(step);
  d->SliceOffsetSlider->setPageStep(step);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  RenderPause pause;
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
  d->SliceLogic->EndSliceOffsetInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::trackSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  RenderPause pause;
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::showSliceOffsetSlider() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->ShowSliceOffsetSlider;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setShowSliceOffsetSlider(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ShowSliceOffsetSlider = show;
  d->updateSliceOffsetSliderVisibility();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::fitSliceToBackground()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!d->SliceLogic || !node)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::ResetFieldOfViewFlag);
  d->SliceLogic->FitSliceToBackground(-1, -1);
  node->UpdateMatrices();
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceOrientation() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceOrientationSelector->currentText();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOrientation(const QString& orientation)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::OrientationFlag);
  node->SetOrientation(orientation.toUtf8().constData());
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setMoreButtonVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  d->MoreButton->setVisible(visible);
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isMoreButtonVisible() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->MoreButton->isVisibleTo(const_cast<qKSDLSliceControllerWidget*>(this));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::moveBackgroundComboBox(bool move)
{
  Q_D(qKSDLSliceControllerWidget);
  // Collapsed: only the background selector stays, in the first row.
  const QList<QWidget*> rowWidgets = { d->LabelMapIconLabel, d->LabelMapOpacitySlider, d->LabelMapOutlineButton,
    d->LabelMapComboBox, d->ForegroundIconLabel, d->ForegroundOpacitySlider, d->ForegroundComboBox,
    d->BackgroundIconLabel };
  for (QWidget* widget : rowWidgets)
  {
    widget->setVisible(move);
  }
  if (QLayout* layout = d->BackgroundComboBox->parentWidget() ? d->BackgroundComboBox->parentWidget()->layout() : nullptr)
  {
    layout->removeWidget(d->BackgroundComboBox);
  }
  d->SliceFrame->layout()->removeWidget(d->BackgroundComboBox);
  if (move)
  {
    d->gridLayout->addWidget(d->BackgroundComboBox, 4, 4);
  }
  else
  {
    d->SliceFrame->layout()->addWidget(d->BackgroundComboBox);
  }
  d->BackgroundComboBox->show();
  d->PopupWidget->resize(this->width(), d->PopupWidget->sizeHint().height());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLabelMapOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::LabelOpacityFlag);
  d->KSDLSliceCompositeNode->SetLabelOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundOpacityFlag);
  d->KSDLSliceCompositeNode->SetForegroundOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showLabelOutline(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!d->SliceLogic || !node)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::LabelOutlineFlag);
  node->SetUseLabelOutline(show ? 1 : 0);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositing(int mode)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  if (!this->isLinked())
  {
    d->KSDLSliceCompositeNode->SetCompositing(mode);
    return;
  }
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = vtkKSDLSliceCompositeNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      node->SetCompositing(mode);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToAlphaBlend()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Alpha);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToReverseAlphaBlend()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::ReverseAlpha);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToAdd()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Add);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToSubtract()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Subtract);
}

namespace
{
void setLayerInterpolation(vtkKSDLSliceLogic* logic, int layer, bool interpolate)
{
  if (!logic)
  {
    return;
  }
  vtkKSDLVolumeNode* volume = logic->GetLayerVolumeNode(layer);
  auto* display = volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
  if (display)
  {
    display->SetInterpolate(interpolate ? 1 : 0);
  }
}

void setInterpolation(vtkKSDLSliceLogic* own, vtkCollection* logics, bool linked, int layer, bool interpolate)
{
  if (!linked || !logics)
  {
    setLayerInterpolation(own, layer, interpolate);
    return;
  }
  for (int i = 0; i < logics->GetNumberOfItems(); ++i)
  {
    setLayerInterpolation(vtkKSDLSliceLogic::SafeDownCast(logics->GetItemAsObject(i)), layer, interpolate);
  }
}
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  setInterpolation(d->SliceLogic, d->SliceLogics, this->isLinked(), vtkKSDLSliceLogic::LayerForeground, interpolate);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  setInterpolation(d->SliceLogic, d->SliceLogics, this->isLinked(), vtkKSDLSliceLogic::LayerBackground, interpolate);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !this->ksdlScene() || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceVisibleFlag);
  node->SetSliceVisible(visible ? 1 : 0);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceEdgeVisibility3D(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !this->ksdlScene() || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceEdgeVisibility3DFlag);
  node->SetSliceEdgeVisibility3D(visible);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::rotateSliceToLowestVolumeAxes()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  if (!nodes || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::RotateToBackgroundVolumePlaneFlag);
  d->SliceLogic->RotateSliceToLowestVolumeAxes(true);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceSpacingMode(bool automatic)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceSpacingFlag);
  if (automatic)
  {
    node->SetSliceSpacingModeToAutomatic();
  }
  else
  {
    node->SetSliceSpacingModeToPrescribed();
  }
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceSpacing(double spacing)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceSpacingFlag);
  node->SetSliceSpacingModeToPrescribed();
  double prescribed[3];
  node->GetPrescribedSliceSpacing(prescribed);
  prescribed[2] = spacing;
  node->SetPrescribedSliceSpacing(prescribed);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceFOV(double fov)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    return;
  }
  const double* current = node->GetFieldOfView();
  if (std::abs(std::min(current[0], current[1]) - fov) < 0.01)
  {
    return;
  }
  if (!d->SliceLogics)
  {
    if (d->SliceLogic)
    {
      d->SliceLogic->FitFOVToBackground(fov);
    }
    return;
  }
  const bool linked = this->isLinked();
  for (int i = 0; i < d->SliceLogics->GetNumberOfItems(); ++i)
  {
    auto* logic = vtkKSDLSliceLogic::SafeDownCast(d->SliceLogics->GetItemAsObject(i));
    if (logic && (linked || logic == d->SliceLogic))
    {
      logic->FitFOVToBackground(fov);
    }
  }
}

namespace
{
/// Gives \a apply every slice node of the undo snapshot that is \a own, or
/// every one when linked.
template <typename Apply>
void applyToSliceNodes(vtkCollection* nodes, vtkKSDLSliceNode* own, bool linked, Apply apply)
{
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    auto* node = vtkKSDLSliceNode::SafeDownCast(nodes->GetItemAsObject(i));
    if (node && (linked || node == own))
    {
      apply(node);
    }
  }
}
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerType(int type)
{
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  applyToSliceNodes(nodes, this->ksdlSliceNode(), this->isLinked(), [type](vtkKSDLSliceNode* node) { node->SetOrientationMarkerType(type); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerSize(int size)
{
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  applyToSliceNodes(nodes, this->ksdlSliceNode(), this->isLinked(), [size](vtkKSDLSliceNode* node) { node->SetOrientationMarkerSize(size); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerType(int type)
{
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  applyToSliceNodes(nodes, this->ksdlSliceNode(), this->isLinked(), [type](vtkKSDLSliceNode* node) { node->SetRulerType(type); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerColor(int color)
{
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  applyToSliceNodes(nodes, this->ksdlSliceNode(), this->isLinked(), [color](vtkKSDLSliceNode* node) { node->SetRulerColor(color); });
}

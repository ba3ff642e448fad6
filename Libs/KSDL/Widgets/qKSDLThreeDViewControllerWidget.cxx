#include "qKSDLThreeDViewControllerWidget_p.h"

#include "qKSDLThreeDView.h"

#include <ctkPopupWidget.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidgetPrivate::qKSDLThreeDViewControllerWidgetPrivate(qKSDLThreeDViewControllerWidget& object)
  : Superclass(object)
{
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidgetPrivate::~qKSDLThreeDViewControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::setupPopupUi()
{
  Q_Q(qKSDLThreeDViewControllerWidget);
  this->Superclass::setupPopupUi();
  this->Ui_qKSDLThreeDViewControllerWidget::setupUi(this->PopupWidget);
  QObject::connect(this->AxesWidget, SIGNAL(currentAxisChanged(ctkAxesWidget::Axis)), q,
    SLOT(lookFromAxis(ctkAxesWidget::Axis)));
  QObject::connect(this->ViewLinkButton, SIGNAL(toggled(bool)), q, SLOT(setViewLink(bool)));
  QObject::connect(this->CenterButton, SIGNAL(clicked()), q, SLOT(resetFocalPoint()));
  QObject::connect(this->OrthoButton, SIGNAL(toggled(bool)), q, SLOT(setOrthographicModeEnabled(bool)));
  QObject::connect(this->ZoomInButton, SIGNAL(clicked()), q, SLOT(zoomIn()));
  QObject::connect(this->ZoomOutButton, SIGNAL(clicked()), q, SLOT(zoomOut()));
  QObject::connect(this->SpinButton, SIGNAL(toggled(bool)), q, SLOT(spinView(bool)));
  QObject::connect(this->RockButton, SIGNAL(toggled(bool)), q, SLOT(rockView(bool)));
  QObject::connect(this->BoxButton, SIGNAL(toggled(bool)), q, SLOT(set3DAxisVisible(bool)));
  QObject::connect(this->AxisLabelButton, SIGNAL(toggled(bool)), q, SLOT(set3DAxisLabelVisible(bool)));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::init()
{
  Q_Q(qKSDLThreeDViewControllerWidget);
  this->Superclass::init();
  this->CenterButtonHeader = new QToolButton(q);
  this->CenterButtonHeader->setObjectName("CenterButton_Header");
  this->CenterButtonHeader->setAutoRaise(true);
  this->CenterButtonHeader->setToolTip(qKSDLThreeDViewControllerWidget::tr("Center view"));
  this->CenterButtonHeader->setText(qKSDLThreeDViewControllerWidget::tr("Center"));
  QObject::connect(this->CenterButtonHeader, SIGNAL(clicked()), q, SLOT(resetFocalPoint()));
  this->BarLayout->insertWidget(2, this->CenterButtonHeader);
  this->ViewLogic = vtkSmartPointer<vtkKSDLViewLogic>::New();
  q->updateWidgetFromKSDLView();
}

//-----------------------------------------------------------------------------
template <typename Edit>
void qKSDLThreeDViewControllerWidgetPrivate::editViewNodes(unsigned int flag, Edit edit)
{
  Q_Q(qKSDLThreeDViewControllerWidget);
  vtkKSDLViewNode* own = q->ksdlThreeDViewNode();
  if (!own)
  {
    return;
  }
  vtkKSDLScene* scene = q->ksdlScene();
  if (own->GetLinkedControl() && scene)
  {
    vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLViewNode"));
    for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
    {
      auto* node = vtkKSDLViewNode::SafeDownCast(nodes->GetItemAsObject(i));
      if (node && node->GetViewGroup() == own->GetViewGroup())
      {
        edit(node);
      }
    }
    return;
  }
  const bool bracket = this->ViewLogic && this->ViewLogic->GetViewNode() == own;
  if (bracket)
  {
    this->ViewLogic->StartViewNodeInteraction(flag);
  }
  edit(own);
  if (bracket)
  {
    this->ViewLogic->EndViewNodeInteraction();
  }
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidget::qKSDLThreeDViewControllerWidget(QWidget* parent)
  : Superclass(new qKSDLThreeDViewControllerWidgetPrivate(*this), parent)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidget::~qKSDLThreeDViewControllerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLogic(vtkKSDLViewLogic* logic)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->ViewLogic = logic;
}

//-----------------------------------------------------------------------------
vtkKSDLViewLogic* qKSDLThreeDViewControllerWidget::viewLogic() const
{
  Q_D(const qKSDLThreeDViewControllerWidget);
  return d->ViewLogic;
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLThreeDViewControllerWidget::ksdlThreeDViewNode() const
{
  return vtkKSDLViewNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLabel(const QString& label)
{
  if (vtkKSDLViewNode* node = this->ksdlThreeDViewNode())
  {
    node->SetLayoutLabel(label.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
QString qKSDLThreeDViewControllerWidget::viewLabel() const
{
  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  return node ? QString::fromUtf8(node->GetLayoutLabel()) : QString();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (newScene == this->ksdlScene())
  {
    return;
  }
  if (d->ViewLogic)
  {
    d->ViewLogic->SetKSDLScene(newScene);
  }
  this->Superclass::setKSDLScene(newScene);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setKSDLViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  vtkKSDLViewNode* threeD = vtkKSDLViewNode::SafeDownCast(viewNode);
  if (d->ViewLogic && threeD && threeD->GetLayoutName() && threeD->GetScene())
  {
    if (d->ViewLogic->GetKSDLScene() != threeD->GetScene())
    {
      d->ViewLogic->SetKSDLScene(threeD->GetScene());
    }
    d->ViewLogic->SetName(threeD->GetLayoutName());
  }
  this->Superclass::setKSDLViewNode(threeD);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setThreeDView(qKSDLThreeDView* threeDView)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->ThreeDView = threeDView;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::updateWidgetFromKSDLView()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  this->Superclass::updateWidgetFromKSDLView();
  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  const QList<QWidget*> nodeControls = { d->CenterButton, d->OrthoButton, d->ZoomInButton, d->ZoomOutButton,
    d->SpinButton, d->RockButton, d->BoxButton, d->AxisLabelButton, d->AxesWidget, d->CenterButtonHeader };
  for (QWidget* control : nodeControls)
  {
    control->setEnabled(node != nullptr);
  }
  if (!node)
  {
    return;
  }
  double color[3];
  node->GetLayoutColor(color);
  d->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  d->ViewLabel->setText(QString::fromUtf8(node->GetLayoutLabel()));
  const QList<QPair<QToolButton*, bool>> states = {
    { d->ViewLinkButton, node->GetLinkedControl() != 0 },
    { d->OrthoButton, node->GetRenderMode() == vtkKSDLViewNode::Orthographic },
    { d->SpinButton, node->GetAnimationMode() == vtkKSDLViewNode::Spin },
    { d->RockButton, node->GetAnimationMode() == vtkKSDLViewNode::Rock },
    { d->BoxButton, node->GetBoxVisible() != 0 },
    { d->AxisLabelButton, node->GetAxisLabelsVisible() != 0 },
  };
  for (const auto& state : states)
  {
    const bool wasBlocked = state.first->blockSignals(true);
    state.first->setChecked(state.second);
    state.first->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLink(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLViewNode"));
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = vtkKSDLViewNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      node->SetLinkedControl(linked ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setOrthographicModeEnabled(bool enabled)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::RenderModeFlag, [enabled](vtkKSDLViewNode* node) {
    node->SetRenderMode(enabled ? vtkKSDLViewNode::Orthographic : vtkKSDLViewNode::Perspective);
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::spinView(bool enabled)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::AnimationModeFlag, [enabled](vtkKSDLViewNode* node) {
    if (enabled)
    {
      node->SetAnimationMode(vtkKSDLViewNode::Spin);
    }
    else if (node->GetAnimationMode() == vtkKSDLViewNode::Spin)
    {
      node->SetAnimationMode(vtkKSDLViewNode::Off);
    }
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::rockView(bool enabled)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::AnimationModeFlag, [enabled](vtkKSDLViewNode* node) {
    if (enabled)
    {
      node->SetAnimationMode(vtkKSDLViewNode::Rock);
    }
    else if (node->GetAnimationMode() == vtkKSDLViewNode::Rock)
    {
      node->SetAnimationMode(vtkKSDLViewNode::Off);
    }
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::set3DAxisVisible(bool visible)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::BoxVisibleFlag, [visible](vtkKSDLViewNode* node) { node->SetBoxVisible(visible ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::set3DAxisLabelVisible(bool visible)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::AxisLabelVisibleFlag,
    [visible](vtkKSDLViewNode* node) { node->SetAxisLabelsVisible(visible ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setBackgroundColor(const QColor& color)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNodes(vtkKSDLViewNode::BackgroundColorFlag, [color](vtkKSDLViewNode* node) {
    node->SetBackgroundColor(color.redF(), color.greenF(), color.blueF());
    node->SetBackgroundColor2(color.redF(), color.greenF(), color.blueF());
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::lookFromAxis(const ctkAxesWidget::Axis& axis)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView && axis != ctkAxesWidget::None)
  {
    d->ThreeDView->lookFromViewAxis(axis);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::zoomIn()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->zoomIn();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::zoomOut()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->zoomOut();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::resetFocalPoint()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->resetFocalPoint();
  }
}

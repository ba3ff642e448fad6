/*
 * Lets a narrow slider move a slice along its normal and keeps that slider in step with the slice.
 * Control runs both ways through one slice logic: slider signals arrive in two queued slots that
 * set the logic's offset, and the logic's ModifiedEvent comes back to refresh the slider's range,
 * step, value and enabled state. The logic is either handed in or made on first need, and the
 * scene follows from the logic or from the slice node. The scene also supplies the length unit
 * that scales the slider's step, so a scene change recomputes it.
 */
#include "qKSDLSliceVerticalControllerWidget.h"

#include "qKSDLSliceOffsetRange.h"
#include "ui_qKSDLSliceVerticalControllerWidget.h"

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>

class qKSDLSliceVerticalControllerWidgetPrivate : public Ui_qKSDLSliceVerticalControllerWidget
{
public:
  // Shared ownership: a logic made by ownSliceLogic() stays alive through this pointer alone once
  // that method returns. Null until a logic is given or needed.
  vtkSmartPointer<vtkKSDLSliceLogic> SliceLogic;
  // Weak, so it turns null when the selection node is deleted; setSliceOffsetResolution() then
  // falls back to a coefficient of 1.
  vtkWeakPointer<vtkKSDLSelectionNode> SelectionNode;
  // Kept as given, before the 1e-8 minimum and the unit coefficient are applied, so that
  // setKSDLScene() can compute the step afresh for another unit without scaling twice.
  double SliceOffsetResolution = 1.0;
  qKSDLSliceOffsetRange SliceOffsetRange;
  bool ShowSliceOffsetSlider = true;
};

namespace
{
// Holds back or releases rendering through the application logic shared by the slice views, so
// that the views linked to an offset change are drawn together. Callers pair a true call with a
// false one. Without an application logic it does nothing.
void pauseRender(bool pause)
{
  vtkKSDLApplicationLogic* logic = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic();
  if (!logic)
  {
    return;
  }
  if (pause)
  {
    logic->PauseRender();
  }
  else
  {
    logic->ResumeRender();
  }
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLSliceVerticalControllerWidget::qKSDLSliceVerticalControllerWidget(QWidget* parent)
  : Superclass(parent)
  , vertical_d_ptr(new qKSDLSliceVerticalControllerWidgetPrivate)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  d->setupUi(this);
  // With tracking off, a drag reports valueIsChanging while the handle moves and valueChanged once
  // it is released. The two connections below rely on this to tell a running interaction from its
  // end.
  d->SliceVerticalOffsetSlider->setTracking(false);
  d->SliceVerticalOffsetSlider->setToolTip(tr("Slice distance from RAS origin"));
  this->setShowSliceOffsetSlider(d->ShowSliceOffsetSlider);
  // Queued, so the slot runs from the event loop after the slider has finished its own signal
  // handling, not inside it. Both connections are queued alike, which keeps a drag's last tracking
  // call ahead of the final value.
  connect(d->SliceVerticalOffsetSlider, SIGNAL(valueChanged(double)), this, SLOT(setSliceOffsetValue(double)),
    Qt::QueuedConnection);
  connect(d->SliceVerticalOffsetSlider, SIGNAL(valueIsChanging(double)), this, SLOT(trackSliceOffsetValue(double)),
    Qt::QueuedConnection);
  // No slice logic yet: the slice widget gives its controller's, and a
  // controller used alone makes its own when first given a scene or a node
  // (ownSliceLogic()).
  this->onSliceLogicModifiedEvent();
  this->setFixedWidth(12);
}

//-----------------------------------------------------------------------------
qKSDLSliceVerticalControllerWidget::~qKSDLSliceVerticalControllerWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLSliceLogic* qKSDLSliceVerticalControllerWidget::ownSliceLogic()
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  if (!d->SliceLogic)
  {
    vtkNew<vtkKSDLSliceLogic> logic;
    // The application logic is set before the logic is adopted, so it is in place when
    // setSliceLogic() first refreshes the slider.
    logic->SetKSDLApplicationLogic(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic());
    // This logic has no scene yet, so setSliceLogic() does not enter setKSDLScene(), which itself
    // calls ownSliceLogic().
    this->setSliceLogic(logic);
  }
  return d->SliceLogic;
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setSliceLogic(vtkKSDLSliceLogic* logic)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  if (logic == d->SliceLogic)
  {
    return;
  }
  // Needs the old logic to disconnect from, so it comes before the assignment.
  this->qvtkReconnect(d->SliceLogic, logic, vtkCommand::ModifiedEvent, this, SLOT(onSliceLogicModifiedEvent()));
  // Stored before the scene is taken over: setKSDLScene() calls ownSliceLogic(), which must find
  // this logic and not make another.
  d->SliceLogic = logic;
  if (logic && logic->GetKSDLScene())
  {
    this->setKSDLScene(logic->GetKSDLScene());
  }
  this->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceLogic* qKSDLSliceVerticalControllerWidget::sliceLogic() const
{
  // The const getter may create the logic and change the slider's state. ksdlSliceNode() does not:
  // it returns null when there is no logic.
  return const_cast<qKSDLSliceVerticalControllerWidget*>(this)->ownSliceLogic();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceNode* qKSDLSliceVerticalControllerWidget::ksdlSliceNode() const
{
  Q_D(const qKSDLSliceVerticalControllerWidget);
  return d->SliceLogic ? d->SliceLogic->GetSliceNode() : nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  this->ownSliceLogic();
  if (d->SliceLogic)
  {
    d->SliceLogic->SetSliceNode(newSliceNode);
  }
  if (newSliceNode && newSliceNode->GetScene())
  {
    this->setKSDLScene(newSliceNode->GetScene());
    // A new scene makes the logic look its nodes up again by its own name:
    // the node given here stays the one driven.
    if (d->SliceLogic && d->SliceLogic->GetSliceNode() != newSliceNode)
    {
      d->SliceLogic->SetSliceNode(newSliceNode);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  // A null scene given to a controller that has none returns here too, so no logic is made for it.
  if (newScene == this->ksdlScene())
  {
    return;
  }
  this->ownSliceLogic();
  if (d->SliceLogic)
  {
    // The logic gets the scene before the base class does. The selection node is looked up last,
    // and the step is recomputed once it is known.
    d->SliceLogic->SetKSDLScene(newScene);
  }
  this->Superclass::setKSDLScene(newScene);
  d->SelectionNode = vtkKSDLSelectionNode::GetSelectionNodeInScene(newScene);
  // The logic refreshed the slider before the new scene's length unit was
  // known: the step follows that unit now.
  this->setSliceOffsetResolution(d->SliceOffsetResolution);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::onSliceLogicModifiedEvent()
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  // The slider can be used only when there is a slice to move; a logic without a slice node leaves
  // the whole widget disabled.
  this->setEnabled(d->SliceLogic && d->SliceLogic->GetSliceNode());
  if (d->SliceOffsetRange.update(d->SliceLogic, d->SliceVerticalOffsetSlider,
        [this](double resolution) { this->setSliceOffsetResolution(resolution); }))
  {
    emit renderRequested();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setSliceOffsetRange(double min, double max)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  d->SliceVerticalOffsetSlider->setRange(min, max);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setSliceOffsetResolution(double resolution)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  d->SliceOffsetResolution = resolution;
  double coefficient = 1.0;
  if (vtkKSDLUnitNode* unit = d->SelectionNode ? d->SelectionNode->GetUnitNode("length") : nullptr)
  {
    coefficient = unit->GetDisplayCoefficient();
  }
  // The minimum keeps the step above zero for a zero or negative resolution as long as the
  // coefficient is positive. For example, a resolution of 0.5 with a coefficient of 0.1 gives a
  // step of 0.05, and a resolution of 0 with a coefficient of 1 gives 1e-8.
  const double step = std::max(resolution, 1e-8) * coefficient;
  d->SliceVerticalOffsetSlider->setSingleStep(step);
  d->SliceVerticalOffsetSlider->setPageStep(step);
}

//-----------------------------------------------------------------------------
double qKSDLSliceVerticalControllerWidget::sliceOffsetResolution() const
{
  Q_D(const qKSDLSliceVerticalControllerWidget);
  return d->SliceOffsetResolution;
}

//-----------------------------------------------------------------------------
qKSDLSliderWidget* qKSDLSliceVerticalControllerWidget::sliceVerticalOffsetSlider() const
{
  Q_D(const qKSDLSliceVerticalControllerWidget);
  return d->SliceVerticalOffsetSlider;
}

//-----------------------------------------------------------------------------
bool qKSDLSliceVerticalControllerWidget::showSliceOffsetSlider() const
{
  Q_D(const qKSDLSliceVerticalControllerWidget);
  return d->ShowSliceOffsetSlider;
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setShowSliceOffsetSlider(bool show)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  d->ShowSliceOffsetSlider = show;
  d->SliceVerticalOffsetSlider->setVisible(show);
  // The widget itself is hidden along with the slider, so that its fixed width takes no room in
  // the layout.
  this->setVisible(show);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::setSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  pauseRender(true);
  // Start is called here as well because a value can change without a drag, for instance by a
  // single step; the End below then has its matching Start. After a drag it closes the interaction
  // that trackSliceOffsetValue() left open.
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
  d->SliceLogic->EndSliceOffsetInteraction();
  pauseRender(false);
}

//-----------------------------------------------------------------------------
void qKSDLSliceVerticalControllerWidget::trackSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceVerticalControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  pauseRender(true);
  // No End call here: the interaction stays open between the moves of a drag, and
  // setSliceOffsetValue() ends it when the slider reports its final value.
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
  pauseRender(false);
}

/*
 * Turns the choices made for one slice view into changes of scene nodes, along three paths.
 * Settings that can be copied as they are go through a collection of nodes returned by
 * saveNodesForUndo, from which either the view's own node or, when isLinked() is true, each node
 * is changed. Continuous or geometric edits go to the view's own node or slice logic between a
 * start and an end call of that logic, with a flag for the property concerned. The rest is written
 * straight to a node. Methods that touch the popup's controls first call ensurePopupUi() or test
 * PopupUiBuilt, because the popup is built on demand.
 */
#include "qKSDLSliceControllerWidget_p.h"

#include "qKSDLSliderWidget.h"

#include <ctkDoubleSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkDynamicSpacer.h>
#include <ctkPopupWidget.h>
#include <ctkSignalMapper.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkSegmentation.h>
#include <vtkStringArray.h>

#include <QActionGroup>
#include <QButtonGroup>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The view's settings: names, label, colour and linking, the bar row, the
// layers and compositing, the segmentation row and the option menus. Each
// reaches the view's own nodes or, when linked, those of every view.

namespace
{
/// Pauses the application's rendering for the lifetime of the object, when
/// the slice-view factory has an application logic.
class RenderPause
{
public:
  // The logic is looked up once and kept, so the destructor resumes the same object that was
  // paused, whatever a later lookup would return.
  RenderPause()
    : Logic(qKSDLSliceControllerWidgetPrivate::applicationLogic())
  {
    if (this->Logic)
    {
      this->Logic->PauseRender();
    }
  }
  ~RenderPause()
  {
    // Runs on each way out of the enclosing scope, early returns included, so a pause cannot be
    // left without its resume.
    if (this->Logic)
    {
      this->Logic->ResumeRender();
    }
  }

private:
  // Not owned. Null when there is no application logic, and then both constructor and destructor
  // do nothing.
  vtkKSDLApplicationLogic* Logic;
};
} // namespace

//-----------------------------------------------------------------------------
template <typename NodeClass>
void qKSDLSliceControllerWidgetPrivate::setOnOwnOrLinkedSliceNodes(void (NodeClass::*setter)(int), int value)
{
  // The class of the setter is deduced from the member pointer, so a setter declared in a base
  // class of the slice node works too: the node is converted to that base at the call. The
  // template is defined in this source file, so its uses must stay here unless it moves to a
  // header.
  Q_Q(qKSDLSliceControllerWidget);
  // Take adopts the reference that the caller receives, so the collection is released at the end
  // of the method. A null collection ends the loop below before its first step, and no node is
  // changed.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLSliceNode* own = q->ksdlSliceNode();
  // Read once before the loop, so that all nodes are treated alike even if a setter has side
  // effects on the view.
  const bool linked = q->isLinked();
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    // The cast gives null for an empty entry or another node type. The null test matters for a
    // view without a node as well: own is then null, and a null entry would otherwise match it.
    auto* node = vtkKSDLSliceNode::SafeDownCast(nodes->GetItemAsObject(i));
    if (node && (linked || node == own))
    {
      (node->*setter)(value);
    }
  }
}

//-----------------------------------------------------------------------------
// Names, label, colour and linking
//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewName() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    // Without a node the result is a null QString, while a node without a layout name gives an
    // empty, non-null one. A caller that must tell the two apart can use isNull().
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
  // The UTF-8 bytes live in a temporary that lasts until the end of this statement, which is why
  // the pointer is passed on directly and not kept in a variable.
  node->SetLayoutName(name.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewLabel() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    // noquote() keeps the debug stream from putting quotation marks around the QString, so the
    // message reads as plain text.
    qCritical().noquote() << QString("QString qKSDLSliceControllerWidget::sliceViewLabel() const") +
                               " failed: must set view node first";
    return QString();
  }
  // The label may be null in the node, and the fallback makes that an empty string. UTF-8 is used
  // here and in the setter, so non-ASCII labels survive the round trip.
  return QString::fromUtf8(node->GetLayoutLabel() ? node->GetLayoutLabel() : "");
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewLabel(const QString& label)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical().noquote() << QString("void qKSDLSliceControllerWidget::setSliceViewLabel(const QString &)") +
                               " failed: must set view node first";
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
  // The node receives each channel as a fraction from 0 to 1, so QColor(255, 0, 0) arrives as 1,
  // 0, 0. Alpha is dropped.
  node->SetLayoutColor(color.redF(), color.greenF(), color.blueF());
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isLinked() const
{
  Q_D(const qKSDLSliceControllerWidget);
  // The composite node decides whenever there is one, and the link button is then not consulted.
  // This is the test used by all edits here that may spread to other views.
  if (d->KSDLSliceCompositeNode)
  {
    return d->KSDLSliceCompositeNode->GetLinkedControl() != 0;
  }
  // Without a composite node the button's state stands in for the link. PopupUiBuilt is tested
  // first so that the button is not touched before the popup exists, and so that a const query
  // does not build the popup. The answer is then false.
  return d->PopupUiBuilt && d->SliceLinkButton->isChecked();
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isCompareView() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  // The comparison is by prefix and case: "Compare1" qualifies, "compare1" does not. A node
  // without a layout name is not a compare view.
  return node && node->GetLayoutName() &&
         QString::fromUtf8(node->GetLayoutName()).startsWith("Compare", Qt::CaseSensitive);
}

namespace
{
/// Calls \a apply on every node of \a className in \a scene.
template <typename NodeClass, typename Apply>
void forEachNode(vtkCollection* nodes, Apply apply)
{
  // A null collection is accepted and gives no calls, so callers can pass on a failed snapshot
  // without a test of their own.
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    // Entries of other classes are skipped. The callback can therefore rely on a non-null node.
    if (auto* node = NodeClass::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      apply(node);
    }
  }
}

/// Calls \a apply on the nodes of the snapshot that are \a own, or on every
/// one when linked.
template <typename NodeClass, typename Apply>
void forOwnOrLinkedNodes(vtkCollection* nodes, NodeClass* own, bool linked, Apply apply)
{
  // Identity is decided by pointer. With a null own node and no link nothing matches, since
  // forEachNode passes on non-null nodes only. The lambda captures by reference, which is fine
  // because it is used up before this call returns.
  forEachNode<NodeClass>(nodes, [&](NodeClass* node) {
    if (linked || node == own)
    {
      apply(node);
    }
  });
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLink(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  // Linking is written to all composite nodes of the scene, not just this view's, so that
  // isLinked() gives the same answer in each view that has one. GetNodesByClass hands over a new
  // collection, and Take keeps it from leaking.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  forEachNode<vtkKSDLSliceCompositeNode>(nodes,
    [linked](vtkKSDLSliceCompositeNode* node) { node->SetLinkedControl(linked ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setHotLinked(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  // Hot linking is a separate flag on the same nodes, spread over the scene in the same way. It
  // does not alter the linked flag that isLinked() reads.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  forEachNode<vtkKSDLSliceCompositeNode>(nodes,
    [linked](vtkKSDLSliceCompositeNode* node) { node->SetHotLinkedControl(linked ? 1 : 0); });
}

//-----------------------------------------------------------------------------
// Bar row and popup frame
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
  // Kept as given, without the lower limit applied to the step below, so the getter returns
  // exactly what was set.
  d->SliceOffsetResolution = resolution;
  // The slider works in display units, hence the coefficient. With a resolution of 0.5 and a
  // coefficient of 0.1 the step is 0.05. The lower limit of 1e-8 keeps a zero or negative
  // resolution from giving a step that would not move the slider forward.
  const double step = std::max(resolution, 1e-8) * d->lengthDisplayCoefficient();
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
  // Declared ahead of the interaction calls so that it is destroyed after them: rendering resumes
  // when the offset is set and the interaction has ended.
  RenderPause pause;
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
  // Ends the interaction, including one left open by earlier calls of trackSliceOffsetValue().
  // This method therefore suits the final value of a drag.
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
  // The interaction is started but deliberately not ended here, because more values may follow
  // during a drag. A call of setSliceOffsetValue() with the last value closes it.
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
  // The wish is stored first, since the update that follows works out the slider's visibility from
  // the private object's state.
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
  // The fit and the matrix update both happen inside the interaction, so the node's matrices are
  // up to date by the time the interaction ends.
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::ResetFieldOfViewFlag);
  d->SliceLogic->FitSliceToBackground(-1, -1);
  node->UpdateMatrices();
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceOrientation() const
{
  Q_D(const qKSDLSliceControllerWidget);
  // The text comes from the selector, which belongs to the popup, so the popup may have to be
  // built even for this const query. That changes no logical state of the widget, which is why the
  // const_cast is used.
  const_cast<qKSDLSliceControllerWidgetPrivate*>(d)->ensurePopupUi();
  return d->SliceOrientationSelector->currentText();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOrientation(const QString& orientation)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  // All three objects must be present, although the composite node is not used below: a view that
  // is only partly set up ignores the request without a message.
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  // The orientation is set between start and end, so the logic has been told which property is
  // changing before the node reports the change. The same pattern is used for the other geometric
  // edits, and the end call must be reached on each path after the start.
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::OrientationFlag);
  node->SetOrientation(orientation.toUtf8().constData());
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setMoreButtonVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  // The button is part of the popup, so it must exist before its visibility can be set.
  d->ensurePopupUi();
  d->MoreButton->setVisible(visible);
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isMoreButtonVisible() const
{
  Q_D(const qKSDLSliceControllerWidget);
  const_cast<qKSDLSliceControllerWidgetPrivate*>(d)->ensurePopupUi();
  // The popup is a window of its own: visibility within it.
  return d->MoreButton->isVisibleTo(d->PopupWidget);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::moveBackgroundComboBox(bool move)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  // The combo box may sit in either layout, depending on earlier calls. Removing a widget from a
  // layout that does not hold it does nothing, so both are tried and repeated calls with the same
  // argument do not add it twice.
  d->gridLayout->removeWidget(d->BackgroundComboBox);
  d->SliceFrame->layout()->removeWidget(d->BackgroundComboBox);
  if (move)
  {
    d->gridLayout->addWidget(d->BackgroundComboBox, 4, 4);
  }
  else
  {
    d->SliceFrame->layout()->addWidget(d->BackgroundComboBox);
  }
  // Qt hides a widget when its parent changes, as can happen when it joins another layout, so it
  // is shown again explicitly.
  d->BackgroundComboBox->show();
  // The combo box changes the popup's content, so the height is taken from the new size hint,
  // while the width follows this controller.
  d->PopupWidget->resize(this->width(), d->PopupWidget->sizeHint().height());
}

//-----------------------------------------------------------------------------
// Layer rows and compositing
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLabelMapHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  // Hiding means an opacity of zero on the slider. LastLabelMapOpacity is filled by
  // setLabelMapOpacity() with nonzero values only: after 0.6 and then 0.0 it still holds 0.6, and
  // that is what showing the layer again puts back.
  d->LabelMapOpacitySlider->setValue(hide ? 0.0 : d->LastLabelMapOpacity);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  if (hide)
  {
    // The foreground's value is remembered here and not in setForegroundOpacity(). Zero is left
    // out, so hiding twice does no harm: with the slider at 0.4 the first call stores 0.4, the
    // second finds 0.0 and keeps 0.4 for the next show.
    if (d->ForegroundOpacitySlider->value() != 0.0)
    {
      d->LastForegroundOpacity = d->ForegroundOpacitySlider->value();
    }
    d->ForegroundOpacitySlider->setValue(0.0);
  }
  else
  {
    d->ForegroundOpacitySlider->setValue(d->LastForegroundOpacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundHidden(bool hide)
{
  // The background layer is always drawn: the row's visibility action and
  // slider only remember what they were given.
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  // Checked stands for hidden, as with the other layers. Signals are blocked so that updating the
  // action does not set off whatever is connected to it.
  const QSignalBlocker blocker(d->actionBackgroundVisibility);
  d->actionBackgroundVisibility->setChecked(hide);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  // Zero is not remembered, so 0.7 followed by 0.0 leaves 0.7 stored. Nothing is written to a
  // node.
  if (opacity != 0.0)
  {
    d->LastBackgroundValue = opacity;
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLabelMapOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  // The collection serves as a check here: without it the opacity is not changed. The edit itself
  // goes to this view's composite node alone, through the interaction below.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  if (!nodes || !d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::LabelOpacityFlag);
  d->KSDLSliceCompositeNode->SetLabelOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
  {
    // The extra scope ends the blocking as soon as the action matches the opacity. Without the
    // blocker, checking the action at an opacity of zero would emit its signals in the middle of
    // this edit.
    const QSignalBlocker blocker(d->actionLabelMapVisibility);
    d->actionLabelMapVisibility->setChecked(opacity == 0.0);
  }
  // Keeps the last visible opacity for setLabelMapHidden(). A zero would make showing the layer
  // again have no effect.
  if (opacity != 0.0)
  {
    d->LastLabelMapOpacity = opacity;
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  if (!nodes || !d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  // Follows the same course as the label map's opacity, but with the foreground flag and without
  // remembering the value, which setForegroundHidden() does from the slider.
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundOpacityFlag);
  d->KSDLSliceCompositeNode->SetForegroundOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
  // The action only mirrors the opacity: it becomes checked at exactly 0.0 and unchecked at any
  // other value, without emitting signals.
  const QSignalBlocker blocker(d->actionForegroundVisibility);
  d->actionForegroundVisibility->setChecked(opacity == 0.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showLabelOutline(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  // The nodes are saved before the interaction starts, so the state kept for undo is the one
  // before the outline changes. If the save gives no collection, the outline stays as it is.
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!nodes || !node || !d->SliceLogic)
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
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  // Unlike the opacities, the mode is written to each reached node directly, without an
  // interaction of the slice logic. The mode is not checked here, so callers should pass a value
  // of the composite node's enumeration, as the four shortcuts below do.
  forOwnOrLinkedNodes<vtkKSDLSliceCompositeNode>(nodes, d->KSDLSliceCompositeNode.GetPointer(), this->isLinked(),
    [mode](vtkKSDLSliceCompositeNode* node) { node->SetCompositing(mode); });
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

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setClipToBackground(bool clip)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  // The own node is passed as a plain pointer because the helper compares addresses. When it is
  // null and the view is not linked, no node is changed.
  forOwnOrLinkedNodes<vtkKSDLSliceCompositeNode>(nodes, d->KSDLSliceCompositeNode.GetPointer(), this->isLinked(),
    [clip](vtkKSDLSliceCompositeNode* node) { node->SetClipToBackgroundVolume(clip); });
}

namespace
{
/// The logics an edit of this view reaches: every logic of the collection
/// that is \a own or, when linked, any; without a collection \a own only.
QList<vtkKSDLSliceLogic*> reachedLogics(vtkKSDLSliceLogic* own, vtkCollection* logics, bool linked)
{
  QList<vtkKSDLSliceLogic*> reached;
  // A view without a shared collection can still be edited on its own. The link has no effect in
  // that case, as there are no other logics to reach.
  if (!logics)
  {
    if (own)
    {
      reached << own;
    }
    return reached;
  }
  // With a collection, the own logic counts only if it is a member. For a collection of A, B and C
  // with B as own, the result is A, B, C when linked and B otherwise; an own logic outside the
  // collection gives an empty list when not linked.
  for (int i = 0; i < logics->GetNumberOfItems(); ++i)
  {
    auto* logic = vtkKSDLSliceLogic::SafeDownCast(logics->GetItemAsObject(i));
    if (logic && (linked || logic == own))
    {
      reached << logic;
    }
  }
  return reached;
}

// Interpolation belongs to the volume's display node, not to the view. The path runs from logic to
// layer to volume to display node, so other views that show the same volume through that display
// node are affected even when not linked.
void setLayerInterpolation(const QList<vtkKSDLSliceLogic*>& logics, bool foreground, bool interpolate)
{
  for (vtkKSDLSliceLogic* logic : logics)
  {
    vtkKSDLSliceLayerLogic* layer = foreground ? logic->GetForegroundLayer() : logic->GetBackgroundLayer();
    vtkKSDLVolumeNode* volume = layer ? layer->GetVolumeNode() : nullptr;
    auto* display = volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
    // Reached when the layer is missing, shows no volume, or shows one whose display node is not a
    // scalar volume display. Such a view is skipped and the remaining ones are still handled.
    if (!display)
    {
      continue;
    }
    // The state is saved before the change, so that undo returns to the old interpolation. A
    // display node outside a scene has nowhere to save it and is changed all the same.
    if (display->GetScene())
    {
      display->GetScene()->SaveStateForUndo();
    }
    display->SetInterpolate(interpolate ? 1 : 0);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  // The link is resolved into a list of logics first, because the display nodes to change can be
  // found only through each view's own layers.
  setLayerInterpolation(reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()), true, interpolate);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  setLayerInterpolation(reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()), false, interpolate);
}

//-----------------------------------------------------------------------------
// Segmentation row
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::updateSegmentationControlsVisibility()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // The popup's segmentation row is made with the popup, which then comes
  // here.
  if (!scene || !d->PopupUiBuilt)
  {
    return;
  }
  // An existing selection is left alone. Only when nothing is selected is the scene's first
  // segmentation node offered.
  if (!d->SegmentSelectorWidget->currentNode())
  {
    if (vtkKSDLNode* first = scene->GetFirstNode(nullptr, "vtkKSDLSegmentationNode", nullptr, true))
    {
      d->SegmentSelectorWidget->setCurrentNode(first);
    }
  }
  // The selector is asked again, not the node found above, so the row appears only if the
  // selection has really taken effect. The row also needs the expanded popup, shown by the checked
  // button: a scene without a segmentation hides it even then.
  const bool visible = d->SegmentSelectorWidget->currentNode() != nullptr && d->MoreButton->isChecked();
  // The controls have different types, so each is cast to QWidget to let the initializer list have
  // one element type. A control added to the row must be added here too, or it will not follow the
  // others.
  for (QWidget* widget : { static_cast<QWidget*>(d->SegmentationIconLabel),
         static_cast<QWidget*>(d->SegmentationVisibilityButton), static_cast<QWidget*>(d->SegmentationOpacitySlider),
         static_cast<QWidget*>(d->SegmentationOutlineButton), static_cast<QWidget*>(d->SegmentSelectorWidget) })
  {
    widget->setVisible(visible);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSegmentationHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  // Does nothing when there is no current segmentation display node, as do the opacity and outline
  // methods below.
  if (vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode())
  {
    display->SetVisibility(hide ? 0 : 1);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSegmentationOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  if (vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode())
  {
    display->SetOpacity(opacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::toggleSegmentationOutlineFill()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode();
  if (!display)
  {
    return;
  }
  // Both states are read before either is written, since the choice depends on the old pair.
  // Repeated calls go round: outline and fill, outline only, fill only, and back to both. From
  // outline only, for example, fill becomes true and outline becomes false. If neither is shown,
  // both are turned on, so the segmentation never ends up with nothing drawn.
  const bool outline = display->GetVisibility2DOutline();
  const bool fill = display->GetVisibility2DFill();
  // Holds back the node's modified events so that the two changes are reported as one. The
  // returned value must go to EndModify(), which lets calls nest.
  const int wasModifying = display->StartModify();
  if (outline && fill)
  {
    display->SetVisibility2DFill(false);
  }
  else
  {
    display->SetVisibility2DFill(true);
    display->SetVisibility2DOutline(!outline);
  }
  display->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
// View option menus
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !this->ksdlScene() || !d->SliceLogic)
  {
    return;
  }
  // Sets the visibility of this view's slice. showReformatWidget() also comes through here, so a
  // change of the conditions above affects it too.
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
void qKSDLSliceControllerWidget::showReformatWidget(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  // Tested here, although the helper accepts null, because the slice must not be made visible when
  // the widget itself was not shown.
  if (!nodes)
  {
    return;
  }
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), this->isLinked(),
    [show](vtkKSDLSliceNode* node) { node->SetWidgetVisible(show ? 1 : 0); });
  // Hiding the widget leaves the slice's visibility alone, so turning the widget on and off again
  // can leave a slice shown that was hidden before.
  if (show)
  {
    // The widget is of no use on a slice that the 3D views do not show.
    this->setSliceVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::lockReformatWidgetToCamera(bool lock)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  // The link is passed as false on purpose of this call: the lock is set on this view's node
  // alone, even when the views are linked. A null collection simply results in no change.
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), false,
    [lock](vtkKSDLSliceNode* node) { node->SetWidgetNormalLockedToCamera(lock ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::rotateSliceToLowestVolumeAxes()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  if (!nodes || !d->SliceLogic)
  {
    return;
  }
  // The nodes were saved above, before the rotation, so undo can return to the previous
  // orientation. The rotation is done by the logic, not by a setter of the node.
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
  // Changes the mode alone and leaves the prescribed spacing vector untouched, so values entered
  // earlier remain in the node.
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
  // Entering a spacing also takes the view out of automatic mode, so the user need not switch the
  // mode first.
  node->SetSliceSpacingModeToPrescribed();
  double prescribed[3];
  // The whole vector is read back so that the first two components keep their values: 1, 1, 1 with
  // a spacing of 2.5 becomes 1, 1, 2.5.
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
  // The field of view is judged by the smaller of the two in-plane sizes. With 300 by 200, a
  // request for 200.005 differs by 0.005 and is ignored, while 250 differs by 50 and is carried
  // out. The comparison uses this view's node, also when the views are linked.
  if (std::abs(std::min(current[0], current[1]) - fov) < 0.01)
  {
    return;
  }
  for (vtkKSDLSliceLogic* logic : reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()))
  {
    // Each view is fitted by its own logic, so linked views receive the same requested size but
    // work out the result for themselves.
    logic->FitFOVToBackground(fov);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode(int mode)
{
  // Applies to this view's node alone: the link is not consulted and no undo state is saved here.
  // The five shortcuts below just supply the enumeration value.
  if (vtkKSDLSliceNode* node = this->ksdlSliceNode())
  {
    node->SetSliceResolutionMode(mode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeVolumes()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionMatchVolumes);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode2D()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionMatch2DView);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode2D_Volumes()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceFOVMatch2DViewSpacingMatchVolumes);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeVolumes_2D()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceFOVMatchVolumesSpacingMatch2DView);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeCustom()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionCustom);
}

namespace
{
/// Sets component \a index of one of the slice model's vectors (extents,
/// origin or dimensions) unless it is already within \a tolerance; a change
/// makes the slice model custom.
template <typename T, typename Get, typename Set>
void setSliceModelComponent(vtkKSDLSliceNode* node, int index, T value, double tolerance, Get get, Set set)
{
  // The vectors have three components, so an index outside 0 to 2 would reach past the array. Such
  // a call, or one without a node, is ignored.
  if (!node || index < 0 || index > 2)
  {
    return;
  }
  T vector[3];
  (node->*get)(vector);
  // A change below the tolerance leaves the resolution mode alone too. With extents 250, 200, 1
  // and index 1, a value of 200.004 does nothing, while 210 gives 250, 210, 1 and a custom model.
  // Dimensions are whole numbers and use a tolerance of 0.5, so 256 to 257 counts as a change.
  // Converting to double before subtracting keeps the integer difference from overflowing.
  if (std::abs(double(vector[index]) - double(value)) < tolerance)
  {
    return;
  }
  vector[index] = value;
  // The mode and the vector are reported as one change, so observers do not see the custom mode
  // together with the old vector.
  const int wasModifying = node->StartModify();
  node->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionCustom);
  (node->*set)(vector);
  node->EndModify(wasModifying);
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOV(int index, double fov)
{
  // The getter and setter are overloaded, and a template parameter cannot be deduced from an
  // overloaded name. The casts pick the versions that take an array.
  setSliceModelComponent<double>(this->ksdlSliceNode(), index, fov, 0.01,
    static_cast<void (vtkKSDLSliceNode::*)(double*)>(&vtkKSDLSliceNode::GetUVWExtents),
    static_cast<void (vtkKSDLSliceNode::*)(const double*)>(&vtkKSDLSliceNode::SetUVWExtents));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOVX(double fov)
{
  // Index 0 is the first component of the extents, index 1 the second. The third can be reached
  // through setSliceModelFOV() with index 2.
  this->setSliceModelFOV(0, fov);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOVY(double fov)
{
  this->setSliceModelFOV(1, fov);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOrigin(int index, double origin)
{
  // Same tolerance and same switch to a custom model as for the extents, but applied to the origin
  // vector.
  setSliceModelComponent<double>(this->ksdlSliceNode(), index, origin, 0.01,
    static_cast<void (vtkKSDLSliceNode::*)(double*)>(&vtkKSDLSliceNode::GetUVWOrigin),
    static_cast<void (vtkKSDLSliceNode::*)(const double*)>(&vtkKSDLSliceNode::SetUVWOrigin));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOriginX(double origin)
{
  this->setSliceModelOrigin(0, origin);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOriginY(double origin)
{
  this->setSliceModelOrigin(1, origin);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimension(int index, int dimension)
{
  // Dimensions change on any difference.
  setSliceModelComponent<int>(this->ksdlSliceNode(), index, dimension, 0.5,
    static_cast<void (vtkKSDLSliceNode::*)(int*)>(&vtkKSDLSliceNode::GetUVWDimensions),
    static_cast<void (vtkKSDLSliceNode::*)(const int*)>(&vtkKSDLSliceNode::SetUVWDimensions));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimensionX(int dimension)
{
  this->setSliceModelDimension(0, dimension);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimensionY(int dimension)
{
  this->setSliceModelDimension(1, dimension);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  // The setter comes from the abstract view node, while the nodes visited are slice nodes, so the
  // marker of 3D views is not changed by this call even when linked.
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetOrientationMarkerType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerSize(int size)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetOrientationMarkerSize, size);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetRulerType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerColor(int color)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetRulerColor, color);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showSlabReconstructionWidget(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  // Saved before anything is changed, so that undo brings back the earlier slab state of the
  // nodes.
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLApplicationLogic* appLogic = d->applicationLogic();
  if (!nodes || !appLogic)
  {
    // Nothing changed: the menu shows the node's state again.
    d->updateWidgetFromKSDLSliceNode();
    return;
  }
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), this->isLinked(), [&](vtkKSDLSliceNode* node) {
    // The display node is found through the logic that belongs to each node, not through this
    // view's logic, because a linked edit visits other views.
    vtkKSDLSliceLogic* logic = appLogic->GetSliceLogic(node);
    vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr;
    // Leaves the lambda for this node only, and the loop goes on. The test comes before both
    // setters, so a view without a display node keeps its slab setting as well, and the handles
    // and the slab stay in step.
    if (!display)
    {
      return;
    }
    // The slab's handles on the intersections come and go with the slab.
    display->SetIntersectingThickSlabInteractive(show);
    node->SetSlabReconstructionEnabled(show);
  });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::toggleSlabReconstructionInteractive(bool interactive)
{
  Q_D(qKSDLSliceControllerWidget);
  if (vtkKSDLApplicationLogic* appLogic = d->applicationLogic())
  {
    // This is a setting of the application logic, not of a node, so neither this view's node nor
    // its link state plays a part.
    appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive,
      interactive);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSlabReconstructionType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  // The setter is declared for slice nodes, and the template deduces that class by itself. The
  // type goes directly to the own or linked nodes, whereas the thickness below is set within an
  // interaction.
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLSliceNode::SetSlabReconstructionType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSlabReconstructionThickness(double thickness)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  // The thickness is passed on unchecked, so any limits must come from the control or the node.
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SlabReconstructionThicknessFlag);
  node->SetSlabReconstructionThickness(thickness);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
// Lightbox
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLightbox(int rows, int columns)
{
  // The arguments are accepted so that existing callers still compile and connect, but they have
  // no effect beyond the warning.
  Q_UNUSED(rows);
  Q_UNUSED(columns);
  qWarning() << "qKSDLSliceControllerWidget::setLightbox is deprecated";
}

// Pastes the shortcut into the method's name and turns it into text for the message. For 1x2 it
// defines setLightboxTo1x2(), and the three adjacent literals join into one string that names that
// method.
#define qKSDLSliceControllerWidget_LIGHTBOX(shortcut)                                     \
  void qKSDLSliceControllerWidget::setLightboxTo##shortcut()                              \
  {                                                                                       \
    qWarning() << "qKSDLSliceControllerWidget::setLightboxTo" #shortcut " is deprecated"; \
  }
// No semicolons are needed, since each use expands to a complete function definition. A new
// shortcut needs a matching declaration in the class, and the macro is undefined afterwards so
// that it stays local to this list.
qKSDLSliceControllerWidget_LIGHTBOX(1x1) qKSDLSliceControllerWidget_LIGHTBOX(1x2)
  qKSDLSliceControllerWidget_LIGHTBOX(1x3) qKSDLSliceControllerWidget_LIGHTBOX(1x4)
    qKSDLSliceControllerWidget_LIGHTBOX(1x6) qKSDLSliceControllerWidget_LIGHTBOX(1x8)
      qKSDLSliceControllerWidget_LIGHTBOX(2x2) qKSDLSliceControllerWidget_LIGHTBOX(3x3)
        qKSDLSliceControllerWidget_LIGHTBOX(6x6)
#undef qKSDLSliceControllerWidget_LIGHTBOX

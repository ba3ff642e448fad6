// The effects of qKSDLSegmentEditorWidget: the effect list and buttons, the
// active effect, its cursor, and the observations of the views that pass
// their events to it.
#include "qKSDLSegmentEditorWidget_p.h"

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkSegmentation.h>

#include <vtkCommand.h>
#include <vtkInteractorObserver.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderWindowInteractor.h>

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QToolButton>

namespace
{
/// The grid position after (row, column) with \a columns per row (none or
/// fewer: all in one row).
void advance(int& row, int& column, int columns)
{
  // With 3 columns, (0, 1) goes to (0, 2) and then to (1, 0). With 1 column each step starts a new
  // row; with 0 the test fails and the column just grows.
  if (columns > 0 && column + 1 >= columns)
  {
    ++row;
    column = 0;
  }
  else
  {
    ++column;
  }
}
} // namespace

//-----------------------------------------------------------------------------
// Effects
void qKSDLSegmentEditorWidget::updateEffectList()
{
  Q_D(qKSDLSegmentEditorWidget);
  // The button for no effect is made once; later calls find it and go on to the effects.
  if (!d->toolButton(nullptr))
  {
    QToolButton* none = new QToolButton(d->EffectsGroupBox);
    // updateEffectsSectionFromKSDL looks for this object name when no effect is active, so the two
    // strings have to stay equal.
    none->setObjectName("NULL");
    none->setCheckable(true);
    none->setIcon(QIcon(":Icons/NullEffect.png"));
    none->setText(tr("None"));
    none->setToolTip(tr("No editing"));
    none->setAccessibleName(none->toolTip());
    none->setToolButtonStyle(d->EffectButtonStyle);
    none->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Stored as a QObject pointer, like the effects below, so that readers can use the same
    // value<QObject*>() call for each button and get null from this one.
    none->setProperty("Effect", QVariant::fromValue<QObject*>(nullptr));
    d->EffectButtonGroup.addButton(none);
  }
  // Just the effects returned here are set up and given a button below, which keeps repeated calls
  // from building a second button for an effect.
  const QList<qTarnelSegmentEditorAbstractEffect*> added =
    qTarnelSegmentEditorEffectFactory::instance()->copyEffects(d->Effects);
  for (qTarnelSegmentEditorAbstractEffect* effect : added)
  {
    // The slots are named by their signatures as text and must match the declarations in the
    // class.
    effect->setCallbackSlots(this, SLOT(setActiveEffectByName(QString)), SLOT(updateVolume(void*, bool&)),
      SLOT(saveStateForUndo()));
    effect->setSegmentEditorLogic(d->SegmentEditorLogic);
    if (d->ParameterSetNode)
    {
      // The node is handed over before setKSDLDefaults, which is called without arguments and so
      // depends on what the effect already holds. Without a node, the effect is created but gets
      // neither node nor defaults here.
      effect->setParameterSetNode(d->ParameterSetNode);
      effect->setKSDLDefaults();
      // Reconnecting replaces an equal connection instead of adding a second one, so a changed
      // parameter updates the effect's GUI once.
      this->qvtkReconnect(d->ParameterSetNode, vtkKSDLSegmentEditorNode::EffectParameterModified, effect,
        SLOT(updateGUIFromKSDL()));
    }
    effect->setVolumes(d->SegmentEditorLogic->GetAlignedSourceVolume(), d->SegmentEditorLogic->GetModifierLabelmap(),
      d->SegmentEditorLogic->GetMaskLabelmap(), d->SegmentEditorLogic->GetSelectedSegmentLabelmap(),
      d->SegmentEditorLogic->GetReferenceGeometryImage());
    QToolButton* button = new QToolButton(d->EffectsGroupBox);
    // The effect's name doubles as the button's object name, by which the button to check is found
    // when the active effect changes.
    button->setObjectName(effect->name());
    button->setCheckable(true);
    button->setIcon(effect->icon());
    button->setText(effect->title());
    button->setToolTip(effect->title());
    button->setAccessibleName(effect->title());
    button->setToolButtonStyle(d->EffectButtonStyle);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    button->setProperty("Effect", QVariant::fromValue<QObject*>(effect));
    d->EffectButtonGroup.addButton(button);
    // Has to come before optionsFrame() is asked for below. An effect may have no frame at all.
    effect->setupOptionsFrame();
    if (effect->optionsFrame())
    {
      // Hidden from the start: the frames of the effects share one layout and would otherwise
      // appear stacked together.
      effect->optionsFrame()->setVisible(false);
      d->EffectsOptionsFrame->layout()->addWidget(effect->optionsFrame());
    }
  }

  QGridLayout* grid = qobject_cast<QGridLayout*>(d->EffectsGroupBox->layout());
  // Hides each button first, so that those left out of the new order stay hidden after they lose
  // their place in the grid.
  for (QAbstractButton* button : d->EffectButtonGroup.buttons())
  {
    button->hide();
  }
  // Takes the first item each time because the rest move up. takeAt hands the layout item over to
  // the caller, which therefore has to delete it.
  while (QLayoutItem* item = grid->takeAt(0))
  {
    delete item; // the buttons stay
  }
  QList<qTarnelSegmentEditorAbstractEffect*> shown;
  // Null stands for the no-effect button and puts it first, which is why effectByIndex(0) gives
  // null.
  shown << nullptr;
  for (const QString& name : d->EffectNameOrder)
  {
    if (qTarnelSegmentEditorAbstractEffect* effect = this->effectByName(name))
    {
      shown << effect;
    }
  }
  // For loaded effects Draw, Erase and Paint with the order "Paint", "Draw", the list becomes
  // null, Paint, Draw, and Erase is appended if this flag is on.
  if (d->UnorderedEffectsVisible)
  {
    for (qTarnelSegmentEditorAbstractEffect* effect : d->Effects)
    {
      if (!shown.contains(effect))
      {
        shown << effect;
      }
    }
  }
  int row = 0;
  int column = 0;
  for (qTarnelSegmentEditorAbstractEffect* effect : shown)
  {
    QToolButton* button = d->toolButton(effect);
    if (!button)
    {
      qWarning() << Q_FUNC_INFO << " failed: error showing effect button";
      // Skipping the advance below means a missing button leaves no gap in the grid.
      continue;
    }
    button->show();
    grid->addWidget(button, row, column);
    advance(row, column, d->EffectColumnCount);
  }
  QGridLayout* undoGrid = qobject_cast<QGridLayout*>(d->UndoRedoGroupBox->layout());
  row = 0;
  column = 0;
  for (QAbstractButton* button : d->UndoRedoButtonGroup.buttons())
  {
    // The undo and redo buttons are taken out and put back one by one, without being hidden, and
    // follow the same column count as the effects.
    undoGrid->removeWidget(button);
    undoGrid->addWidget(button, row, column);
    advance(row, column, d->EffectColumnCount);
    if (QToolButton* tool = qobject_cast<QToolButton*>(button))
    {
      tool->setToolButtonStyle(d->EffectButtonStyle);
    }
  }
}

qTarnelSegmentEditorAbstractEffect* qKSDLSegmentEditorWidget::activeEffect() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->ActiveEffect;
}

void qKSDLSegmentEditorWidget::setActiveEffect(qTarnelSegmentEditorAbstractEffect* effect)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    // Clearing the effect without a node is quietly accepted, since there is nothing to clear;
    // asking for an effect without one is an error.
    if (effect)
    {
      qCritical() << Q_FUNC_INFO << InvalidNode;
    }
    return;
  }
  // The temporary byte array lives until the end of the full statement, so the pointer stays valid
  // during the call but must not be kept in a variable.
  d->ParameterSetNode->SetActiveEffectName(effect ? effect->name().toUtf8().constData() : "");
}

void qKSDLSegmentEditorWidget::setActiveEffectByName(QString effectName)
{
  // An unknown name looks up as null and so switches the current effect off rather than leaving it
  // on.
  this->setActiveEffect(this->effectByName(effectName));
}

void qKSDLSegmentEditorWidget::onEffectButtonClicked(QAbstractButton* button)
{
  // A null button, the no-effect button and a button without the property all yield null here,
  // which clears the active effect.
  this->setActiveEffect(
    qobject_cast<qTarnelSegmentEditorAbstractEffect*>(button ? button->property("Effect").value<QObject*>() : nullptr));
}

qTarnelSegmentEditorAbstractEffect* qKSDLSegmentEditorWidget::effectByName(QString name)
{
  Q_D(qKSDLSegmentEditorWidget);
  // The node's empty name for no effect is answered here, before any effect is compared.
  if (name.isEmpty())
  {
    return nullptr;
  }
  for (qTarnelSegmentEditorAbstractEffect* effect : d->Effects)
  {
    if (effect->name() == name)
    {
      return effect;
    }
  }
  return nullptr;
}

QStringList qKSDLSegmentEditorWidget::availableEffectNames()
{
  Q_D(qKSDLSegmentEditorWidget);
  QStringList names;
  for (qTarnelSegmentEditorAbstractEffect* effect : d->Effects)
  {
    names << effect->name();
  }
  return names;
}

void qKSDLSegmentEditorWidget::setEffectNameOrder(const QStringList& effectNames)
{
  Q_D(qKSDLSegmentEditorWidget);
  // The order of the names counts in this comparison, so the same names in another order do cause
  // a new layout.
  if (effectNames == d->EffectNameOrder)
  {
    return;
  }
  d->EffectNameOrder = effectNames;
  this->updateEffectList();
}

QStringList qKSDLSegmentEditorWidget::effectNameOrder() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->EffectNameOrder;
}

int qKSDLSegmentEditorWidget::effectCount()
{
  Q_D(qKSDLSegmentEditorWidget);
  // Read from the layout rather than from the effect list, so it follows what updateEffectList
  // last put into the grid.
  return d->EffectsGroupBox->layout()->count();
}

qTarnelSegmentEditorAbstractEffect* qKSDLSegmentEditorWidget::effectByIndex(int index)
{
  Q_D(qKSDLSegmentEditorWidget);
  // The count is the grid's item count, so with 4 items the valid indexes are 0 to 3.
  if (index < 0 || index >= this->effectCount())
  {
    return nullptr;
  }
  QLayoutItem* item = d->EffectsGroupBox->layout()->itemAt(index);
  QWidget* button = item ? item->widget() : nullptr;
  return button ? qobject_cast<qTarnelSegmentEditorAbstractEffect*>(button->property("Effect").value<QObject*>())
                : nullptr;
}

Qt::ToolButtonStyle qKSDLSegmentEditorWidget::effectButtonStyle() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->EffectButtonStyle;
}

void qKSDLSegmentEditorWidget::setEffectButtonStyle(Qt::ToolButtonStyle toolButtonStyle)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (toolButtonStyle == d->EffectButtonStyle)
  {
    return;
  }
  d->EffectButtonStyle = toolButtonStyle;
  // Hidden effect buttons are in the group too and are restyled, so they have the right look when
  // they are shown again.
  for (QAbstractButton* button : d->EffectButtonGroup.buttons() + d->UndoRedoButtonGroup.buttons())
  {
    if (QToolButton* tool = qobject_cast<QToolButton*>(button))
    {
      tool->setToolButtonStyle(toolButtonStyle);
    }
  }
}

int qKSDLSegmentEditorWidget::effectColumnCount() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->EffectColumnCount;
}

void qKSDLSegmentEditorWidget::setEffectColumnCount(int columnCount)
{
  Q_D(qKSDLSegmentEditorWidget);
  d->EffectColumnCount = columnCount;
  // Runs even if the count is unchanged, unlike the neighbouring setters, so each call lays out
  // both grids again.
  this->updateEffectList();
}

bool qKSDLSegmentEditorWidget::unorderedEffectsVisible() const
{
  Q_D(const qKSDLSegmentEditorWidget);
  return d->UnorderedEffectsVisible;
}

void qKSDLSegmentEditorWidget::setUnorderedEffectsVisible(bool visible)
{
  Q_D(qKSDLSegmentEditorWidget);
  if (visible == d->UnorderedEffectsVisible)
  {
    return;
  }
  d->UnorderedEffectsVisible = visible;
  this->updateEffectList();
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::updateEffectsSectionFromKSDL()
{
  Q_D(qKSDLSegmentEditorWidget);
  if (!d->ParameterSetNode)
  {
    qCritical() << Q_FUNC_INFO << InvalidNode;
    return;
  }
  vtkKSDLSegmentEditorNode* node = d->ParameterSetNode;
  // Disables the two group boxes without a source volume or in read-only mode. The switch of
  // effects further down still runs, so an effect can be put away while the panel is disabled.
  const bool enabled = node->GetSourceVolumeNode() && !d->ReadOnly;
  d->EffectsGroupBox->setEnabled(enabled);
  d->OptionsGroupBox->setEnabled(enabled);
  if (enabled)
  {
    vtkKSDLSegmentationNode* segmentationNode = node->GetSegmentationNode();
    const bool noSegments = !segmentationNode || !segmentationNode->GetSegmentation() ||
                            segmentationNode->GetSegmentation()->GetNumberOfSegments() < 1;
    // The ID may be null as well as empty; both mean that no segment is selected.
    const bool haveSelection = node->GetSelectedSegmentID() && *node->GetSelectedSegmentID();
    for (QAbstractButton* button : d->EffectButtonGroup.buttons())
    {
      qTarnelSegmentEditorAbstractEffect* effect =
        qobject_cast<qTarnelSegmentEditorAbstractEffect*>(button->property("Effect").value<QObject*>());
      // The no-effect button is left alone, so the user can leave an effect whatever the segments
      // are.
      if (!effect)
      {
        continue;
      }
      bool on = true;
      // An effect that needs no segments is on. One that needs them is off with zero segments and
      // on with a selection; with segments but no selection it is on unless it works per segment.
      if (!effect->requireSegments())
      {
        on = true;
      }
      else if (noSegments)
      {
        on = false;
      }
      else if (haveSelection)
      {
        on = true;
      }
      else
      {
        on = !effect->perSegment();
      }
      button->setEnabled(on);
    }
  }

  qTarnelSegmentEditorAbstractEffect* next =
    this->effectByName(QString::fromUtf8(node->GetActiveEffectName() ? node->GetActiveEffectName() : ""));
  // Repeated refreshes end here while the name stays the same, so an active effect is not
  // activated again. The enabled states above have been refreshed by then.
  if (next == d->ActiveEffect)
  {
    return;
  }
  if (d->ActiveEffect)
  {
    // The old effect is put away before the conversion question below, so a refusal leaves no
    // effect active instead of returning to the old one.
    d->ActiveEffect->deactivate();
  }
  QString checkedName = "NULL";
  bool refused = false;
  // The test for next comes first, so switching to no effect does not bring up the conversion
  // question.
  if (next && !this->setSourceRepresentationToBinaryLabelmap())
  {
    qDebug() << Q_FUNC_INFO << ": Cannot activate effect, failed to set binary labelmap as source representation.";
    next = nullptr;
    refused = true;
  }
  if (next)
  {
    // Observers are in place before activate() runs, and they are rebuilt even when one effect
    // directly follows another.
    this->setupViewObservations();
    // Leaves any other mouse mode for view transform, the mode the cursor step below requires.
    // Testing first avoids a needless write to the node.
    if (d->InteractionNode && d->InteractionNode->GetCurrentInteractionMode() != vtkKSDLInteractionNode::ViewTransform)
    {
      d->InteractionNode->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
    }
    next->activate();
    d->OptionsGroupBox->show();
    d->OptionsGroupBox->setTitle(next->title());
    d->EffectHelpBrowser->setCollapsibleText(next->helpText());
    d->MaskingGroupBox->setVisible(d->MaskingSectionVisible);
    checkedName = next->name();
  }
  else
  {
    d->OptionsGroupBox->hide();
    d->OptionsGroupBox->setTitle(QString());
    d->EffectHelpBrowser->setText(QString());
    d->MaskingGroupBox->hide();
    this->removeViewObservations();
  }
  for (QAbstractButton* button : d->EffectButtonGroup.buttons())
  {
    const bool check = button->objectName() == checkedName;
    if (button->isChecked() != check)
    {
      // Signals are held back while the button follows the node, so that this change is not
      // reported as a user action. The earlier blocking state is put back, not simply switched
      // off.
      const bool blocked = button->blockSignals(true);
      button->setChecked(check);
      button->blockSignals(blocked);
    }
  }
  // In another mouse mode the cursors are left alone. Without an interaction node the cursor is
  // set regardless.
  if (!d->InteractionNode || d->InteractionNode->GetCurrentInteractionMode() == vtkKSDLInteractionNode::ViewTransform)
  {
    this->setEffectCursor(next);
  }
  // Must precede the next assignment, which overwrites the outgoing effect. Both are stored before
  // the name is cleared below, so a refresh set off by that write finds null equal to null and
  // returns early.
  d->LastActiveEffect = d->ActiveEffect;
  d->ActiveEffect = next;
  if (refused && d->ParameterSetNode)
  {
    // The node stops naming the effect the conversion was refused for: else
    // every later refresh of the panel would ask the same question again.
    d->ParameterSetNode->SetActiveEffectName("");
  }
}

bool qKSDLSegmentEditorWidget::setSourceRepresentationToBinaryLabelmap()
{
  Q_D(qKSDLSegmentEditorWidget);
  // When the logic reports that the change is trivial, the user is not asked and the logic's own
  // result is returned.
  if (d->SegmentEditorLogic->CanTriviallyConvertSourceRepresentationToBinaryLabelMap())
  {
    return d->SegmentEditorLogic->TrivialSetSourceRepresentationToBinaryLabelmap();
  }
  if (!d->SegmentationNode)
  {
    qDebug() << Q_FUNC_INFO << " failed: No segmentation node.";
    return false;
  }
  vtkSegmentation* segmentation = d->SegmentationNode->GetSegmentation();
  // The representation's current name is inserted for %1; with no segmentation object the text
  // carries an empty name.
  const QString question =
    tr("Editing requires binary labelmap source representation, but currently the source representation is %1. "
       "Changing the source representation requires conversion. Some details may be lost during conversion "
       "process.\n\nChange source representation to binary labelmap?")
      .arg(QString::fromStdString(segmentation ? segmentation->GetSourceRepresentationName() : std::string()));
  // No is the default button, and any answer other than Yes counts as a refusal, so pressing Enter
  // by reflex does not start a lossy conversion.
  if (QMessageBox::question(nullptr, tr("Change source representation to binary labelmap?"), question,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
  {
    qDebug() << Q_FUNC_INFO << " failed: user rejected changing of source representation.";
    return false;
  }
  // Qt keeps override cursors on a stack, so this call needs exactly one restore. That happens
  // before the result is tested, so the error box does not show a wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool converted = d->SegmentEditorLogic->SetSourceRepresentationToBinaryLabelMap();
  QApplication::restoreOverrideCursor();
  if (!converted)
  {
    const QString text =
      tr("Failed to create binary labelmap representation in segmentation %1 for editing!\nPlease "
         "see Segmentations module for details.")
        .arg(QString::fromUtf8(
          d->SegmentationNode && d->SegmentationNode->GetName() ? d->SegmentationNode->GetName() : ""));
    QMessageBox::critical(nullptr, tr("Failed to create binary labelmap for editing"), text, QMessageBox::Ok);
    qCritical() << Q_FUNC_INFO << ": " << text;
    return false;
  }
  // Reached after a conversion the user confirmed; the trivial path has returned earlier and does
  // not refresh this button.
  this->updateSliceRotateWarningButtonVisibility();
  return true;
}

void qKSDLSegmentEditorWidget::onInteractionNodeModified()
{
  Q_D(qKSDLSegmentEditorWidget);
  // Changes of the mouse mode are dropped when no effect is active.
  if (d->InteractionNode && d->ActiveEffect)
  {
    d->ActiveEffect->interactionNodeModified(d->InteractionNode);
  }
}

void qKSDLSegmentEditorWidget::setEffectCursor(qTarnelSegmentEditorAbstractEffect* effect)
{
  Q_D(qKSDLSegmentEditorWidget);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!layoutManager)
  {
    return;
  }
  for (const QString& name : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(name);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    // The node ID is the key under which a custom cursor is remembered, so a view without one
    // cannot be tracked and is passed over.
    if (!sliceNode || !sliceNode->GetID())
    {
      continue;
    }
    const std::string id = sliceNode->GetID();
    // A view that cannot display the segmentation is skipped unless it already has an effect
    // cursor. Without the second test, a view that stopped displaying it would keep that cursor
    // after the effect ends.
    if (!d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceNode) && !d->CustomCursorInViews.count(id))
    {
      continue;
    }
    if (effect && effect->showEffectCursorInSliceView())
    {
      sliceWidget->sliceView()->setViewCursor(effect->createCursor(sliceWidget));
      sliceWidget->sliceView()->setDefaultViewCursor(effect->createCursor(sliceWidget));
      // Recorded so that a later call can find this view again even if the segmentation is no
      // longer displayable there.
      d->CustomCursorInViews.insert(id);
    }
    else
    {
      sliceWidget->sliceView()->setViewCursor(QCursor());
      sliceWidget->sliceView()->setDefaultViewCursor(QCursor());
      d->CustomCursorInViews.erase(id);
    }
  }
  // The 3D views follow the same rules, but are reached by index and ask the effect about its 3D
  // cursor. Their IDs share one set with the slice views.
  for (int i = 0; i < layoutManager->threeDViewCount(); ++i)
  {
    qKSDLThreeDWidget* threeDWidget = layoutManager->threeDWidget(i);
    vtkKSDLViewNode* viewNode = threeDWidget ? threeDWidget->ksdlViewNode() : nullptr;
    if (!viewNode || !viewNode->GetID())
    {
      continue;
    }
    const std::string id = viewNode->GetID();
    if (!d->SegmentEditorLogic->IsSegmentationDisplayableInView(viewNode) && !d->CustomCursorInViews.count(id))
    {
      continue;
    }
    if (effect && effect->showEffectCursorInThreeDView())
    {
      threeDWidget->threeDView()->setViewCursor(effect->createCursor(threeDWidget));
      threeDWidget->threeDView()->setDefaultViewCursor(effect->createCursor(threeDWidget));
      d->CustomCursorInViews.insert(id);
    }
    else
    {
      threeDWidget->threeDView()->setViewCursor(QCursor());
      threeDWidget->threeDView()->setDefaultViewCursor(QCursor());
      d->CustomCursorInViews.erase(id);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSegmentEditorWidget::setupViewObservations()
{
  Q_D(qKSDLSegmentEditorWidget);
  // Without this, a second call would leave two observers on each view and the effect would
  // receive each event twice.
  this->removeViewObservations();
  d->ObservedViewNodeIDs.clear();
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (!layoutManager)
  {
    return;
  }
  // Adds the command to one object for a list of events and keeps the returned tags, which
  // removeViewObservations needs. A null object is ignored, so callers may pass interactors and
  // matrices unchecked.
  auto observe = [d](vtkObject* object, vtkSegmentEditorEventCallbackCommand* command,
                   const std::vector<unsigned long>& events) {
    if (!object)
    {
      return;
    }
    SegmentEditorEventObservation observation;
    observation.CallbackCommand = command;
    observation.ObservedObject = object;
    for (unsigned long event : events)
    {
      // The priority 1.0 is above VTK's default of 0, so the effect sees an event before observers
      // at the default priority and can stop it from reaching them.
      observation.ObservationTags.push_back(object->AddObserver(event, command, 1.0));
    }
    d->EventObservations.push_back(observation);
  };
  const std::vector<unsigned long> sliceEvents = { vtkCommand::LeftButtonPressEvent, vtkCommand::LeftButtonReleaseEvent,
    vtkCommand::LeftButtonDoubleClickEvent, vtkCommand::RightButtonPressEvent, vtkCommand::RightButtonReleaseEvent,
    vtkCommand::RightButtonDoubleClickEvent, vtkCommand::MiddleButtonPressEvent, vtkCommand::MiddleButtonReleaseEvent,
    vtkCommand::MiddleButtonDoubleClickEvent, vtkCommand::MouseMoveEvent, vtkCommand::MouseWheelForwardEvent,
    vtkCommand::MouseWheelBackwardEvent, vtkCommand::MouseWheelLeftEvent, vtkCommand::MouseWheelRightEvent,
    vtkCommand::KeyPressEvent, vtkCommand::KeyReleaseEvent, vtkCommand::EnterEvent, vtkCommand::LeaveEvent };
  // Unlike the slice list, this one has no double-click events, so effects do not receive those
  // from 3D views.
  const std::vector<unsigned long> threeDEvents = { vtkCommand::LeftButtonPressEvent,
    vtkCommand::LeftButtonReleaseEvent, vtkCommand::RightButtonPressEvent, vtkCommand::RightButtonReleaseEvent,
    vtkCommand::MiddleButtonPressEvent, vtkCommand::MiddleButtonReleaseEvent, vtkCommand::MouseMoveEvent,
    vtkCommand::MouseWheelForwardEvent, vtkCommand::MouseWheelBackwardEvent, vtkCommand::MouseWheelLeftEvent,
    vtkCommand::MouseWheelRightEvent, vtkCommand::KeyPressEvent, vtkCommand::KeyReleaseEvent, vtkCommand::EnterEvent,
    vtkCommand::LeaveEvent };
  for (const QString& name : layoutManager->sliceViewNames())
  {
    qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(name);
    vtkKSDLSliceNode* sliceNode = sliceWidget ? sliceWidget->ksdlSliceNode() : nullptr;
    if (!sliceNode || !d->SegmentEditorLogic->IsSegmentationDisplayableInView(sliceNode))
    {
      continue;
    }
    // One command per view, because it carries the view widget by which processEvents tells the
    // effect where an event came from.
    vtkSmartPointer<vtkSegmentEditorEventCallbackCommand> command =
      vtkSmartPointer<vtkSegmentEditorEventCallbackCommand>::New();
    command->EditorWidget = this;
    command->ViewWidget = sliceWidget;
    // The command is its own client data: the callback finds both widgets through it and can set
    // its abort flag.
    command->SetClientData(command);
    command->SetCallback(qKSDLSegmentEditorWidget::processEvents);
    vtkInteractorObserver* style = sliceWidget->sliceView()->interactorStyle();
    // The interactor is taken from the interactor style if there is one, otherwise from the slice
    // view directly.
    observe(style ? style->GetInteractor() : sliceWidget->sliceView()->interactor(), command, sliceEvents);
    vtkKSDLSliceNode* logicSliceNode =
      sliceWidget->sliceLogic() ? sliceWidget->sliceLogic()->GetSliceNode() : sliceNode;
    observe(logicSliceNode, command, { vtkCommand::ModifiedEvent });
    // The orientation matrix is an object of its own with its own modified event. processEvents
    // recognises it by type and refreshes the rotation warning.
    observe(logicSliceNode ? logicSliceNode->GetSliceToRAS() : nullptr, command, { vtkCommand::ModifiedEvent });
  }
  for (int i = 0; i < layoutManager->threeDViewCount(); ++i)
  {
    qKSDLThreeDWidget* threeDWidget = layoutManager->threeDWidget(i);
    vtkKSDLViewNode* viewNode = threeDWidget ? threeDWidget->ksdlViewNode() : nullptr;
    if (!viewNode || !d->SegmentEditorLogic->IsSegmentationDisplayableInView(viewNode))
    {
      continue;
    }
    vtkSmartPointer<vtkSegmentEditorEventCallbackCommand> command =
      vtkSmartPointer<vtkSegmentEditorEventCallbackCommand>::New();
    command->EditorWidget = this;
    command->ViewWidget = threeDWidget;
    command->SetClientData(command);
    command->SetCallback(qKSDLSegmentEditorWidget::processEvents);
    observe(threeDWidget->threeDView()->interactor(), command, threeDEvents);
    observe(viewNode, command, { vtkCommand::ModifiedEvent });
  }
  // Keeps, for each display node ID, the list of view IDs that was in force when these
  // observations were made.
  if (d->SegmentationNode)
  {
    for (int i = 0; i < d->SegmentationNode->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDisplayNode* display = d->SegmentationNode->GetNthDisplayNode(i);
      if (display && display->GetID())
      {
        QStringList views;
        for (const std::string& id : display->GetViewNodeIDs())
        {
          views << QString::fromStdString(id);
        }
        d->ObservedViewNodeIDs[display->GetID()] = views;
      }
    }
  }
  this->updateSliceRotateWarningButtonVisibility();
  // Set at the very end: the early return without a layout manager leaves it false, as
  // removeViewObservations set it.
  d->ViewsObserved = true;
}

void qKSDLSegmentEditorWidget::removeViewObservations()
{
  Q_D(qKSDLSegmentEditorWidget);
  for (SegmentEditorEventObservation& observation : d->EventObservations)
  {
    // An observed object that reads as null is skipped, as there is nothing left to remove
    // observers from.
    if (vtkObject* object = observation.ObservedObject)
    {
      for (unsigned long tag : observation.ObservationTags)
      {
        object->RemoveObserver(tag);
      }
    }
  }
  // Cleared after the loop, since the tags are the means of removing the observers. A second call
  // then finds an empty list and does nothing.
  d->EventObservations.clear();
  d->ViewsObserved = false;
}

void qKSDLSegmentEditorWidget::processEvents(vtkObject* caller, unsigned long eid, void* clientData, void* callData)
{
  Q_UNUSED(callData);
  vtkSegmentEditorEventCallbackCommand* command = static_cast<vtkSegmentEditorEventCallbackCommand*>(clientData);
  qKSDLSegmentEditorWidget* self = command ? command->EditorWidget.data() : nullptr;
  qKSDLWidget* viewWidget = command ? command->ViewWidget.data() : nullptr;
  // Events can arrive when the editor or the view widget is gone; such an event is logged and
  // dropped.
  if (!self || !viewWidget)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid event data";
    return;
  }
  vtkKSDLScene* scene = self->ksdlScene();
  // Events are dropped while the scene closes in a batch, but other batch processing lets them
  // through. Without a segment editor node there is nothing to edit.
  if (!scene || (scene->IsBatchProcessing() && scene->IsClosing()) || !self->d_func()->ParameterSetNode)
  {
    return;
  }
  // Handled ahead of the effect test, so the warning is kept up to date even without an active
  // effect. A matrix is neither an interactor nor a view node and would otherwise end in the error
  // below.
  if (vtkMatrix4x4::SafeDownCast(caller))
  {
    self->updateSliceRotateWarningButtonVisibility();
    return;
  }
  qTarnelSegmentEditorAbstractEffect* effect = self->d_func()->ActiveEffect;
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!effect || !app || !app->applicationLogic())
  {
    return;
  }
  vtkRenderWindowInteractor* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
  if (!interactor)
  {
    // Slice and 3D view nodes both arrive here through their common base type. The effect gives no
    // verdict on these events, so nothing is aborted.
    if (vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(caller))
    {
      effect->processViewNodeEvents(viewNode, eid, viewWidget);
      return;
    }
    qCritical() << Q_FUNC_INFO << ": Unsupported caller object";
    return;
  }
  // When the effect reports the event as handled, the abort flag keeps it from observers of lower
  // priority, so a stroke in an effect does not also move the view. Otherwise the event goes on as
  // usual.
  if (effect->processInteractionEvents(interactor, eid, viewWidget))
  {
    command->SetAbortFlag(1);
  }
}

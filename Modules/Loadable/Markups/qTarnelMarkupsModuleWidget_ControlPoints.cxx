// The control point table of qTarnelMarkupsModuleWidget, and the commands on
// the highlighted points.
#include "qTarnelMarkupsModuleWidget_p.h"

#include <vtkTarnelMarkupsLogic.h>

#include <ctkMessageBox.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkVector.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace
{
// The question lives in a function-local static, so one setting serves the whole process and not a
// single widget. It is returned by reference because setConfirmationQuestion() assigns through it;
// while it is empty, confirm() falls back to its message box.
qTarnelMarkupsModuleWidget::ConfirmationQuestion& confirmationQuestion()
{
  static qTarnelMarkupsModuleWidget::ConfirmationQuestion question;
  return question;
}

/// Asks with a message box whose answer can be remembered under \a key.
bool confirm(const QString& title, const QString& text, const QString& key, const QString& acceptText)
{
  // A question that has been set replaces the box entirely: its result is returned as it is, and
  // remembering an answer under the key is then its own matter.
  if (confirmationQuestion())
  {
    return confirmationQuestion()(title, text, key, acceptText);
  }
  ctkMessageBox box;
  box.setWindowTitle(title);
  box.setText(text);
  box.setIcon(QMessageBox::Question);
  // A standard button with the command's text: its code is what the box
  // remembers when asked not to ask again.
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  // button() finds the button only once setStandardButtons() has created it, so this must stay
  // after that call; before it the pointer would be null.
  box.button(QMessageBox::Ok)->setText(acceptText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setDontShowAgainVisible(true);
  box.setDontShowAgainSettingsKey(key);
  // Whatever is not Ok counts as a refusal, which includes Cancel and closing the box.
  return box.exec() == QMessageBox::Ok;
}

// Maps a position status to the resource path of its icon. Undefined has no case of its own and
// shares the default with values the switch does not know, so the result is never null.
const char* statusIcon(int status)
{
  switch (status)
  {
    case vtkKSDLMarkupsNode::PositionPreview: return ":/Icons/XSmall/MarkupsInProgress.png";
    case vtkKSDLMarkupsNode::PositionDefined: return ":/Icons/XSmall/MarkupsDefined.png";
    case vtkKSDLMarkupsNode::PositionMissing: return ":/Icons/XSmall/MarkupsMissing.png";
    default: return ":/Icons/XSmall/MarkupsUndefined.png";
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::setConfirmationQuestion(ConfirmationQuestion question)
{
  // Takes effect for every widget at its next confirmation. Passing an empty question brings the
  // message box back.
  confirmationQuestion() = question;
}

//-----------------------------------------------------------------------------
// The control point table.
//-----------------------------------------------------------------------------
vtkKSDLMarkupsNode* qTarnelMarkupsModuleWidget::ksdlMarkupsNode()
{
  // Resolves the tree's current node through the scene by its ID instead of using the view's
  // pointer directly, so a node the scene cannot find gives null. The cast also gives null for a
  // node that is not a markup, so callers must test the result.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLNode* current = d->activeMarkupTreeView->currentNode();
  if (!scene || !current || !current->GetID())
  {
    return nullptr;
  }
  return vtkKSDLMarkupsNode::SafeDownCast(scene->GetNodeByID(current->GetID()));
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateRows()
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Both the tree's current markup and MarkupsNode must exist. The row count comes from
  // MarkupsNode, while updateRow() reads ksdlMarkupsNode() and checks the index against that
  // node's own count.
  if (!this->ksdlScene() || !this->ksdlMarkupsNode() || !d->MarkupsNode)
  {
    return;
  }
  const int count = d->MarkupsNode->GetNumberOfControlPoints();
  if (d->activeMarkupTableWidget->rowCount() != count)
  {
    // Growing the table adds rows without items, which updateRow() then creates; shrinking it
    // deletes the surplus rows together with their items.
    d->activeMarkupTableWidget->setRowCount(count);
  }
  for (int n = 0; n < count; ++n)
  {
    this->updateRow(n);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::updateRow(int controlPointIndex)
{
  // Brings one table row in line with its control point, writing only the cells whose content
  // differs. Row and control point index are the same number throughout. A negative index is
  // reported, while one past the end is ignored quietly.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = this->ksdlMarkupsNode();
  if (controlPointIndex < 0)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid controlPointIndex";
    return;
  }
  if (!node || controlPointIndex >= node->GetNumberOfControlPoints())
  {
    return;
  }
  QTableWidget* table = d->activeMarkupTableWidget;
  // The writes below would otherwise make the table report changed cells, and a refresh would look
  // like an edit by the user. The view still repaints, since it listens to the model, a separate
  // object whose signals are not blocked.
  const bool wasBlocked = table->blockSignals(true);
  const int row = controlPointIndex;
  // Returns the existing cell or a new one that is not in the table yet, and tells through created
  // which it was. Flags are set on creation only, so a later refresh leaves them alone. A new cell
  // must be handed to put(), or nobody owns it.
  auto item = [table, row](int column, bool& created) {
    QTableWidgetItem* cell = table->item(row, column);
    created = cell == nullptr;
    if (created)
    {
      cell = new QTableWidgetItem;
      switch (column)
      {
        // Only text editing is taken away here; the default flags keep the check box clickable.
        case SelectedColumn: cell->setFlags(cell->flags() & ~Qt::ItemIsEditable); break;
        case LockedColumn:
        case VisibleColumn:
          // These columns show an icon in place of a check box. Their state changes through
          // onActiveMarkupTableCellClicked(), not through an editor.
          cell->setFlags(cell->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
          cell->setData(Qt::CheckStateRole, QVariant());
          break;
        case PositionColumn: cell->setFlags(cell->flags() & ~Qt::ItemIsEditable); break;
        default: break;
      }
    }
    return cell;
  };
  // setItem() gives the table ownership of the cell, so it is called for new cells only; an
  // existing one is already in place. Calling it after the values are set means the cell enters
  // the table complete.
  auto put = [table, row](int column, QTableWidgetItem* cell, bool created) {
    if (created)
    {
      table->setItem(row, column, cell);
    }
  };
  bool created = false;
  // 0: selected.
  QTableWidgetItem* cell = item(SelectedColumn, created);
  const Qt::CheckState check = node->GetNthControlPointSelected(row) ? Qt::Checked : Qt::Unchecked;
  // The test for created matters: a new cell already reports Unchecked although it holds no check
  // state. Without it an unselected point would compare as equal and its cell would never get a
  // check box.
  if (created || cell->checkState() != check)
  {
    cell->setCheckState(check);
  }
  put(SelectedColumn, cell, created);
  // 1, 2: locked and visible.
  const bool locked = node->GetNthControlPointLocked(row);
  cell = item(LockedColumn, created);
  // The flag itself is kept in UserRole and the icon merely shows it. The click handler flips that
  // value and onActiveMarkupTableCellChanged() reads it back.
  if (created || cell->data(Qt::UserRole) != QVariant(locked))
  {
    cell->setData(Qt::UserRole, locked);
    cell->setData(Qt::DecorationRole, locked ? d->LockIcon : d->UnlockIcon);
  }
  put(LockedColumn, cell, created);
  const bool visible = node->GetNthControlPointVisibility(row);
  cell = item(VisibleColumn, created);
  if (created || cell->data(Qt::UserRole) != QVariant(visible))
  {
    cell->setData(Qt::UserRole, visible);
    cell->setData(Qt::DecorationRole, visible ? d->VisibleIcon : d->InvisibleIcon);
  }
  put(VisibleColumn, cell, created);
  // 3, 4: label and description.
  const QString label = QString::fromStdString(node->GetNthControlPointLabel(row));
  cell = item(NameColumn, created);
  if (created || cell->text() != label)
  {
    cell->setText(label);
  }
  put(NameColumn, cell, created);
  const QString description = QString::fromStdString(node->GetNthControlPointDescription(row));
  cell = item(DescriptionColumn, created);
  if (created || cell->text() != description)
  {
    cell->setText(description);
  }
  put(DescriptionColumn, cell, created);
  // 5, 6, 7: the position, in world or node coordinates.
  double position[3] = { 0.0, 0.0, 0.0 };
  // Index 0 of the combo box means world coordinates. The change handler makes the same test, so
  // that typed numbers are compared and stored in the system in which they were shown.
  if (d->coordinatesComboBox->currentIndex() == 0)
  {
    node->GetNthControlPointPositionWorld(row, position);
  }
  else
  {
    node->GetNthControlPointPosition(row, position);
  }
  const int status = node->GetNthControlPointPositionStatus(row);
  // Only these two statuses show numbers. For an undefined or missing point the three cells are
  // left blank, whatever position the node returns.
  const bool placed = status == vtkKSDLMarkupsNode::PositionPreview || status == vtkKSDLMarkupsNode::PositionDefined;
  for (int axis = 0; axis < 3; ++axis)
  {
    // Three decimals are shown, so 12.34567 appears as 12.346. This rounding is off by at most
    // about 0.0005, which stays below the 0.001 that onActiveMarkupTableCellChanged() needs to see
    // a move.
    const QString text = placed ? QString::number(position[axis], 'f', 3) : QString();
    // Relies on the R, A and S columns being adjacent and in axis order: axes 0, 1 and 2 go to
    // columns 5, 6 and 7.
    cell = item(RColumn + axis, created);
    if (created || cell->text() != text)
    {
      cell->setText(text);
    }
    put(RColumn + axis, cell, created);
  }
  // 8: the position status.
  cell = item(PositionColumn, created);
  if (created || cell->data(Qt::UserRole) != QVariant(status))
  {
    cell->setData(Qt::UserRole, status);
    cell->setData(Qt::DecorationRole, QPixmap(statusIcon(status)));
  }
  put(PositionColumn, cell, created);
  // Restores the earlier state instead of simply unblocking, so a caller that had blocked the
  // signals itself keeps them blocked.
  table->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onActiveMarkupTableCellChanged(int row, int column)
{
  // Carries a changed cell into the node, the opposite direction of updateRow(). The column
  // decides which property is written, and the row is used directly as the control point index.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  QTableWidgetItem* cell = d->activeMarkupTableWidget->item(row, column);
  if (!cell)
  {
    qDebug() << "Unable to find item in table at " << row << ", " << column;
    return;
  }
  switch (column)
  {
    case SelectedColumn: node->SetNthControlPointSelected(row, cell->checkState() != 0); break;
    case LockedColumn:
    {
      // The flag has already been flipped by the click; what remains is to match the icon and pass
      // the value to the node.
      const bool locked = cell->data(Qt::UserRole) == QVariant(true);
      // Setting the icon changes the cell again, which would call this method a second time. The
      // block covers only the icon and is lifted before the node is changed.
      const bool wasBlocked = d->activeMarkupTableWidget->blockSignals(true);
      cell->setData(Qt::DecorationRole,
        QPixmap(locked ? ":/Icons/Small/TarnelLock.png" : ":/Icons/Small/TarnelUnlock.png"));
      d->activeMarkupTableWidget->blockSignals(wasBlocked);
      node->SetNthControlPointLocked(row, locked);
      break;
    }
    case VisibleColumn:
    {
      const bool visible = cell->data(Qt::UserRole) == QVariant(true);
      const bool wasBlocked = d->activeMarkupTableWidget->blockSignals(true);
      cell->setData(Qt::DecorationRole,
        QPixmap(visible ? ":/Icons/Small/TarnelVisible.png" : ":/Icons/Small/TarnelInvisible.png"));
      d->activeMarkupTableWidget->blockSignals(wasBlocked);
      node->SetNthControlPointVisibility(row, visible);
      break;
    }
    case NameColumn: node->SetNthControlPointLabel(row, cell->text().toStdString()); break;
    case DescriptionColumn: node->SetNthControlPointDescription(row, cell->text().toStdString()); break;
    case RColumn:
    case AColumn:
    case SColumn:
    {
      QTableWidgetItem* r = d->activeMarkupTableWidget->item(row, RColumn);
      QTableWidgetItem* a = d->activeMarkupTableWidget->item(row, AColumn);
      QTableWidgetItem* s = d->activeMarkupTableWidget->item(row, SColumn);
      // A position is written as a whole, so all three cells are needed even when one was edited.
      // A row that is still being filled may lack some of them.
      if (!r || !a || !s)
      {
        break;
      }
      // A text that is no number moves nothing: the row shows the point again.
      bool ok[3] = { false, false, false };
      const double typed[3] = { r->text().toDouble(&ok[0]), a->text().toDouble(&ok[1]), s->text().toDouble(&ok[2]) };
      if (!ok[0] || !ok[1] || !ok[2])
      {
        this->updateRow(row);
        break;
      }
      const bool world = d->coordinatesComboBox->currentIndex() == 0;
      double current[3] = { 0.0, 0.0, 0.0 };
      if (world)
      {
        node->GetNthControlPointPositionWorld(row, current);
      }
      else
      {
        node->GetNthControlPointPosition(row, current);
      }
      bool moved = false;
      for (int axis = 0; axis < 3; ++axis)
      {
        // Compares with a tolerance because the texts are rounded. With 12.34567 stored and 12.346
        // shown the difference is 0.00033 and nothing moves; typing 12.35 gives 0.00433 and does.
        // One axis past the limit is enough, and then all three are set from their texts.
        moved = moved || std::fabs(typed[axis] - current[axis]) > 0.001;
      }
      if (!moved)
      {
        break;
      }
      if (world)
      {
        // The status is passed along with the position, so a typed coordinate also turns a point
        // that was being placed, or had no position, into a defined one.
        node->SetNthControlPointPositionWorld(row, typed, vtkKSDLMarkupsNode::PositionDefined);
      }
      else
      {
        node->SetNthControlPointPosition(row, typed, vtkKSDLMarkupsNode::PositionDefined);
      }
      break;
    }
    case PositionColumn:
    {
      const int status = cell->data(Qt::UserRole).toInt();
      // Read before the node and the place mode are touched below, so the decision rests on the
      // setting as it was at the click.
      const bool persistent = d->getPersistanceModeEnabled();
      // The icon follows the status without another change of the cell.
      const bool wasBlocked = d->activeMarkupTableWidget->blockSignals(true);
      cell->setData(Qt::DecorationRole, QPixmap(statusIcon(status)));
      d->activeMarkupTableWidget->blockSignals(wasBlocked);
      // Each status has its own node call. Going to preview turns place mode on in any case,
      // because the point now waits to be placed; the other three leave it on only when placement
      // is persistent.
      switch (status)
      {
        case vtkKSDLMarkupsNode::PositionUndefined:
          node->UnsetNthControlPointPosition(row);
          d->setPlaceModeEnabled(persistent);
          break;
        case vtkKSDLMarkupsNode::PositionPreview:
          node->ResetNthControlPointPosition(row);
          d->setPlaceModeEnabled(true);
          break;
        case vtkKSDLMarkupsNode::PositionMissing:
          node->SetNthControlPointPositionMissing(row);
          d->setPlaceModeEnabled(persistent);
          break;
        case vtkKSDLMarkupsNode::PositionDefined:
          node->RestoreNthControlPointPosition(row);
          d->setPlaceModeEnabled(persistent);
          break;
        default: break;
      }
      break;
    }
    default: qDebug() << "Cell Changed: unknown column: " << column; break;
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onActiveMarkupTableCellClicked(QTableWidgetItem* item)
{
  // Changes nothing in the node's point properties itself: it writes the next value into UserRole,
  // and the cell change that follows lets onActiveMarkupTableCellChanged() update the icon and the
  // node.
  Q_D(qTarnelMarkupsModuleWidget);
  if (!item)
  {
    return;
  }
  const int column = item->column();
  if (column == LockedColumn || column == VisibleColumn)
  {
    // Comparing with false is what flips the flag: a stored false becomes true, and a stored true
    // becomes false.
    item->setData(Qt::UserRole, item->data(Qt::UserRole) == QVariant(false));
  }
  else if (column == PositionColumn)
  {
    // Defined, undefined, being placed, missing, defined again.
    const int status = item->data(Qt::UserRole).toInt();
    // Starting from the present status means that one the switch does not know stays as it is.
    int next = status;
    switch (status)
    {
      case vtkKSDLMarkupsNode::PositionDefined: next = vtkKSDLMarkupsNode::PositionUndefined; break;
      case vtkKSDLMarkupsNode::PositionUndefined: next = vtkKSDLMarkupsNode::PositionPreview; break;
      case vtkKSDLMarkupsNode::PositionPreview: next = vtkKSDLMarkupsNode::PositionMissing; break;
      case vtkKSDLMarkupsNode::PositionMissing: next = vtkKSDLMarkupsNode::PositionDefined; break;
      default: break;
    }
    item->setData(Qt::UserRole, next);
  }
  if (d->MarkupsNode)
  {
    // Done for a click in any column, so the clicked row becomes the start index for placement. An
    // item that belongs to no table gives -1.
    d->MarkupsNode->SetControlPointPlacementStartIndex(item->tableWidget() ? item->row() : -1);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onActiveMarkupTableCurrentCellChanged(int currentRow, int, int, int)
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  // Index 0 switches jumping off. The other entries jump to the new current row, and index 2
  // differs in passing true as the third argument.
  const int jump = d->jumpModeComboBox->currentIndex();
  if (!d->MarkupsNode || !logic || jump == 0)
  {
    return;
  }
  logic->JumpSlicesToNthPointInMarkup(d->MarkupsNode->GetID(), currentRow, jump == 2, -1, nullptr);
}

//-----------------------------------------------------------------------------
// Commands on the highlighted points.
//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onRightClickActiveMarkupTableWidget(QPoint)
{
  Q_D(qTarnelMarkupsModuleWidget);
  // The menu lives on the stack, and exec() below does not return until it is closed. Actions
  // created by its addAction() calls go away with it, whereas the cut, copy and paste actions
  // belong elsewhere and are merely shown here.
  QMenu menu;
  QAction* deleteAction = menu.addAction(tr("Delete highlighted control point(s)"));
  QObject::connect(deleteAction, SIGNAL(triggered()), this, SLOT(onDeleteControlPointPushButtonClicked()));
  QObject::connect(menu.addAction(tr("Jump slices")), SIGNAL(triggered()), this, SLOT(onJumpSlicesActionTriggered()));
  QObject::connect(menu.addAction(tr("Refocus all cameras")), SIGNAL(triggered()), this,
    SLOT(onRefocusCamerasActionTriggered()));
  menu.addSeparator();
  // Cutting and copying need a highlighted cell. Pasting is offered regardless, since it can even
  // create the list it pastes into.
  if (!d->activeMarkupTableWidget->selectedItems().isEmpty())
  {
    menu.addAction(d->cutAction);
    menu.addAction(d->copyAction);
  }
  menu.addAction(d->pasteAction);
  menu.addSeparator();
  QObject::connect(
    menu.addAction(QIcon(":/Icons/XSmall/MarkupsInProgress.png"), tr("Edit position of highlighted control point(s)")),
    SIGNAL(triggered()), this, SLOT(onResetControlPointPushButtonClicked()));
  QObject::connect(
    menu.addAction(QIcon(":/Icons/XSmall/MarkupsMissing.png"), tr("Skip placement of highlighted control point(s)")),
    SIGNAL(triggered()), this, SLOT(onMissingControlPointPushButtonClicked()));
  QObject::connect(
    menu.addAction(QIcon(":/Icons/XSmall/MarkupsDefined.png"), tr("Restore position of highlighted control point(s)")),
    SIGNAL(triggered()), this, SLOT(onRestoreControlPointPushButtonClicked()));
  QObject::connect(
    menu.addAction(QIcon(":/Icons/XSmall/MarkupsUndefined.png"), tr("Clear position of highlighted control point(s)")),
    SIGNAL(triggered()), this, SLOT(onUnsetControlPointPushButtonClicked()));
  menu.addSeparator();
  this->addSelectedCoordinatesToMenu(&menu);
  menu.exec(QCursor::pos());
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::addSelectedCoordinatesToMenu(QMenu* menu)
{
  // Adds the coordinates of the highlighted points as menu entries, in the system chosen in the
  // combo box, and for several points the length of the path through them.
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  const QList<QTableWidgetItem*> selected = d->activeMarkupTableWidget->selectedItems();
  if (!node || !menu || selected.isEmpty())
  {
    return;
  }
  // selectedItems() lists cells, so a highlighted row turns up once per column. The set reduces
  // this to one entry per row and sorts them, so the distance follows the table order and not the
  // order of selection.
  std::set<int> rowSet;
  for (QTableWidgetItem* item : selected)
  {
    rowSet.insert(item->row());
  }
  const std::vector<int> rows(rowSet.begin(), rowSet.end());
  menu->addSeparator();
  double sum = 0.0;
  double previous[3] = { 0.0, 0.0, 0.0 };
  for (size_t i = 0; i < rows.size(); ++i)
  {
    const int row = rows[i];
    double p[3];
    if (d->coordinatesComboBox->currentIndex() == 0)
    {
      node->GetNthControlPointPositionWorld(row, p);
    }
    else
    {
      node->GetNthControlPointPosition(row, p);
    }
    // Six significant digits, unlike the table's three decimals: 123.456789 becomes 123.457.
    QString text = QString("%1,%2,%3")
                     .arg(QString::number(p[0], 'g', 6), QString::number(p[1], 'g', 6), QString::number(p[2], 'g', 6));
    if (rows.size() > 1)
    {
      QString label = QString::fromStdString(node->GetNthControlPointLabel(row));
      if (label.isEmpty())
      {
        // A point without a label is named by its number counted from one, so row 0 appears as 1.
        label = QString::number(row + 1);
      }
      text = label + " : " + text;
    }
    // No slot is connected to this entry; it is there to be read.
    menu->addAction(text);
    if (i > 0)
    {
      // Adds the straight distance from the previous highlighted point; the first has none. For
      // (0,0,0), (3,4,0) and (3,4,12) the steps are 5 and 12, and the sum is 17.
      sum += std::sqrt(vtkMath::Distance2BetweenPoints(previous, p));
    }
    std::copy(p, p + 3, previous);
  }
  // A zero sum, as from points that coincide, adds no entry.
  if (rows.size() > 1 && sum != 0.0)
  {
    menu->addAction(tr("Summed linear distance: %1").arg(sum, 0, 'g', -1));
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onJumpSlicesActionTriggered()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  const QList<QTableWidgetItem*> selected = d->activeMarkupTableWidget->selectedItems();
  if (!d->MarkupsNode || selected.isEmpty() || !logic)
  {
    return;
  }
  // Jumps even when the combo box stands at 0, because this is an explicit command and not a
  // change of the current row. With several highlighted rows, the row of the first listed item is
  // used.
  logic->JumpSlicesToNthPointInMarkup(d->MarkupsNode->GetID(), selected.first()->row(),
    d->jumpModeComboBox->currentIndex() == 2, -1, nullptr);
}

void qTarnelMarkupsModuleWidget::onRefocusCamerasActionTriggered()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkTarnelMarkupsLogic* logic = this->markupsLogic();
  const QList<QTableWidgetItem*> selected = d->activeMarkupTableWidget->selectedItems();
  if (!d->MarkupsNode || selected.isEmpty() || !logic)
  {
    return;
  }
  // Works on a single point too: the row of the first listed item. The emptiness test above is
  // what makes first() valid.
  logic->FocusCamerasOnNthPointInMarkup(d->MarkupsNode->GetID(), selected.first()->row());
}

//-----------------------------------------------------------------------------
QStringList qTarnelMarkupsModuleWidget::getOtherMarkupNames(vtkKSDLNode* thisMarkup)
{
  QStringList names;
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene || !thisMarkup)
  {
    return names;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass(thisMarkup->GetClassName(), nodes);
  // The list is expected to contain the given markup itself, so fewer than two nodes means there
  // is no other to name.
  if (nodes.size() < 2)
  {
    return names;
  }
  for (vtkKSDLNode* node : nodes)
  {
    // Nodes are told apart by ID, because names may repeat. Another markup with the same name is
    // therefore still listed.
    if (strcmp(node->GetID(), thisMarkup->GetID()) != 0)
    {
      // A node without a name contributes an empty entry, so the list has one entry for each other
      // node.
      names << QString::fromUtf8(node->GetName() ? node->GetName() : "");
    }
  }
  return names;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::copySelectedToClipboard()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    qDebug() << Q_FUNC_INFO << ": no active list from which to cut";
    return;
  }
  if (d->activeMarkupTableWidget->selectedItems().isEmpty())
  {
    return;
  }
  // Serves purely as a converter between points and text and is not added to the scene. The tab
  // set here is what pasteSelectedFromClipboard() looks for to pick the same delimiter.
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
  storage->SetFieldDelimiterCharacters("\t");
  QString text;
  // Rows come in ascending order, one line per point, so pasting appends the points in their
  // former order.
  for (int row : d->highlightedRows())
  {
    text += QString::fromStdString(storage->ConvertControlPointToString(node, row)) + "\n";
  }
  QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void qTarnelMarkupsModuleWidget::cutSelectedToClipboard()
{
  // The copy must come first, since it reads the points that the next call removes. Passing false
  // skips the question. With nothing highlighted both calls return early and the clipboard keeps
  // its content.
  this->copySelectedToClipboard();
  this->onDeleteControlPointPushButtonClicked(false);
}

void qTarnelMarkupsModuleWidget::pasteSelectedFromClipboard()
{
  Q_D(qTarnelMarkupsModuleWidget);
  const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
  const QStringList lines = text.split("\n");
  if (!d->MarkupsNode)
  {
    // Without an active list one is created first. MarkupsNode is read again afterwards, and if it
    // is still null the paste is dropped.
    this->onCreateMarkupByClass("vtkKSDLMarkupsFiducialNode");
  }
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
  // A single tab anywhere switches the delimiter for all lines; text without one is read with the
  // storage node's own default.
  if (text.contains("\t"))
  {
    storage->SetFieldDelimiterCharacters("\t");
  }
  // Groups the changes of all pasted lines. The returned value must go back to EndModify(), so
  // that a grouping begun by a caller is not ended here.
  int wasModifying = node->StartModify();
  for (const QString& line : lines)
  {
    // Trimming also removes the carriage return left by Windows line ends. Blank lines, such as
    // the one after the final newline, and lines starting with # are skipped.
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith("#"))
    {
      continue;
    }
    // The current count used as index lies one past the last point, so each line is appended. It
    // has to be read anew every time because the list grows.
    storage->SetControlPointFromString(node, node->GetNumberOfControlPoints(), trimmed.toStdString());
  }
  node->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onAddControlPointPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node || node->GetFixedNumberOfControlPoints())
  {
    return;
  }
  const int maximum = node->GetMaximumNumberOfControlPoints();
  // A negative maximum means no limit. With a maximum of 3, a list that already has 3 points is
  // left unchanged.
  if (maximum >= 0 && node->GetNumberOfControlPoints() >= maximum)
  {
    return;
  }
  const int n = node->AddControlPoint(vtkVector3d(0.0, 0.0, 0.0), std::string());
  // The origin is just a placeholder needed to create the point. Clearing it at once leaves a row
  // with blank coordinates instead of a point at 0, 0, 0.
  node->UnsetNthControlPointPosition(n);
  vtkKSDLInteractionNode* interaction = d->interactionNode();
  // Ends place mode if it is active; any other interaction mode stays as it is.
  if (interaction && interaction->GetCurrentInteractionMode() == vtkKSDLInteractionNode::Place)
  {
    interaction->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onMoveControlPointUpPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  const QList<QTableWidgetItem*> selected = d->activeMarkupTableWidget->selectedItems();
  // Counts cells and relies on whole rows being highlighted: with nine columns, one row gives 9 /
  // 9 = 1 and two give 18 / 9 = 2. An empty selection gives 0 and returns here, before first() is
  // called.
  if (selected.size() / d->numberOfColumns() != 1)
  {
    qDebug() << "Move up: only select one markup to move, current selected: " << selected.size()
             << ", number of columns = " << d->numberOfColumns();
    return;
  }
  const int row = selected.first()->row();
  if (row - 1 < 0)
  {
    return;
  }
  node->SwapControlPoints(row, row - 1);
  // The highlight follows the moved point, so pressing the button again moves the same point
  // further.
  d->activeMarkupTableWidget->selectRow(row - 1);
}

void qTarnelMarkupsModuleWidget::onMoveControlPointDownPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  const QList<QTableWidgetItem*> selected = d->activeMarkupTableWidget->selectedItems();
  if (selected.size() / d->numberOfColumns() != 1)
  {
    return;
  }
  const int row = selected.first()->row();
  // The last row has no successor to swap with.
  if (row + 1 >= node->GetNumberOfControlPoints())
  {
    return;
  }
  node->SwapControlPoints(row, row + 1);
  d->activeMarkupTableWidget->selectRow(row + 1);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onDeleteControlPointPushButtonClicked(bool confirmation)
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node || d->activeMarkupTableWidget->selectedItems().isEmpty())
  {
    return;
  }
  // The rows are taken before the question is asked.
  QList<int> rows = d->highlightedRows();
  // The question is skipped when confirmation is false, as in cutting. Its answer is remembered
  // under a key of its own, apart from the one for deleting all points.
  if (confirmation &&
      !confirm(tr("Confirm control point deletion"), tr("Delete %1 control points from this list?").arg(rows.size()),
        "Markups/AlwaysDeleteMarkups", tr("Delete")))
  {
    return;
  }
  // MarkupsNode is a weak pointer, and the message box runs an event loop in which the node may be
  // deleted. The pointer taken before the question must not be used after it.
  node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  // Removing a point shifts down the indices after it. For rows 1 and 3, taking 1 first would turn
  // the old 4 into 3 and delete the wrong point; going from the highest down avoids this.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows)
  {
    node->RemoveNthControlPoint(row);
  }
  // The highlight belongs to row positions, which may now hold other points, and a further command
  // would act on those.
  d->activeMarkupTableWidget->clearSelection();
}

void qTarnelMarkupsModuleWidget::onDeleteAllControlPointsInListPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node)
  {
    return;
  }
  if (!confirm(tr("Confirm control point deletion"),
        tr("Delete all %1 control points from this list?").arg(node->GetNumberOfControlPoints()),
        "Markups/AlwaysDeleteAllMarkups", tr("Delete All")))
  {
    return;
  }
  // The node is tested again because it may have gone while the question was open.
  if (d->MarkupsNode)
  {
    d->MarkupsNode->RemoveAllControlPoints();
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidget::onResetControlPointPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  d->forEachHighlightedRow([d](vtkKSDLMarkupsNode* node, int row) {
    node->ResetNthControlPointPosition(row);
    // Placed inside the action, so place mode stays untouched when no row is highlighted.
    d->setPlaceModeEnabled(true);
  });
}

void qTarnelMarkupsModuleWidget::onMissingControlPointPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  d->forEachHighlightedRow([](vtkKSDLMarkupsNode* node, int row) {
    // Works as a toggle, decided for each row separately: a missing point becomes undefined, and
    // one with any other status becomes missing. A mixed selection is therefore swapped, not made
    // uniform.
    if (node->GetNthControlPointPositionStatus(row) == vtkKSDLMarkupsNode::PositionMissing)
    {
      node->UnsetNthControlPointPosition(row);
    }
    else
    {
      node->SetNthControlPointPositionMissing(row);
    }
  });
}

void qTarnelMarkupsModuleWidget::onRestoreControlPointPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Unlike the status cell in the table, this command leaves place mode as it is.
  d->forEachHighlightedRow([](vtkKSDLMarkupsNode* node, int row) { node->RestoreNthControlPointPosition(row); });
}

void qTarnelMarkupsModuleWidget::onUnsetControlPointPushButtonClicked()
{
  Q_D(qTarnelMarkupsModuleWidget);
  // Clears the position but keeps the point and its row, in contrast to deletion, so the indices
  // of the other points do not change.
  d->forEachHighlightedRow([](vtkKSDLMarkupsNode* node, int row) { node->UnsetNthControlPointPosition(row); });
}

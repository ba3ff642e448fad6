/*
 * Shows a table node's lock state and header choices on a set of editor controls.
 */
#include "qKSDLTableEditControls.h"

#include <vtkKSDLTableNode.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QIcon>
#include <QSignalBlocker>

namespace
{
// Signals are blocked during the change, since a toggled signal from here would look like a user's
// click and could write back to the node.
void showChecked(QAbstractButton* button, bool checked)
{
  if (button->isChecked() != checked)
  {
    QSignalBlocker blocker(button);
    button->setChecked(checked);
  }
}
} // namespace

void qKSDLTableEditControls::update(vtkKSDLTableNode* node) const
{
  // A null node counts as not editable, so the two lines that use this need no null test.
  const bool editable = node && !node->GetLocked();
  this->LockTable->setEnabled(node != nullptr);
  this->Copy->setEnabled(node != nullptr);
  this->Paste->setEnabled(editable);
  this->EditControls->setEnabled(editable);
  // Without a table the icon, tool tip and check marks keep what they showed last.
  if (!node)
  {
    return;
  }
  if (node->GetLocked())
  {
    this->LockTable->setIcon(QIcon(":Icons/Medium/TarnelLock.png"));
    this->LockTable->setToolTip(QCoreApplication::translate("qKSDLTableEditControls",
      "Click to unlock this table so that values can be modified"));
  }
  else
  {
    this->LockTable->setIcon(QIcon(":Icons/Medium/TarnelUnlock.png"));
    this->LockTable->setToolTip(QCoreApplication::translate("qKSDLTableEditControls",
      "Click to lock this table to prevent modification of the values in the user interface"));
  }
  showChecked(this->LockFirstRow, node->GetUseColumnNameAsColumnHeader());
  showChecked(this->LockFirstColumn, node->GetUseFirstColumnAsRowHeader());
}

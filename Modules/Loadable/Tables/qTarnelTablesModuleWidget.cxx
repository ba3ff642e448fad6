#include "qTarnelTablesModuleWidget.h"

#include "ui_qTarnelTablesModuleWidget.h"

#include <qTarnelTableColumnPropertiesWidget.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLTableEditControls.h>
#include <qKSDLTableView.h>

#include <vtkKSDLTableNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QKeySequence>

//-----------------------------------------------------------------------------
class qTarnelTablesModuleWidgetPrivate : public Ui_qTarnelTablesModuleWidget
{
public:
  vtkWeakPointer<vtkKSDLTableNode> KSDLTableNode;
  QAction* CopyAction = nullptr;
  QAction* PasteAction = nullptr;
  QAction* PlotAction = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelTablesModuleWidget::qTarnelTablesModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTablesModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTablesModuleWidget::~qTarnelTablesModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidget::setup()
{
  Q_D(qTarnelTablesModuleWidget);
  this->Superclass::setup();
  d->setupUi(this);
  d->TableNodeSelector->setRenameEnabled(true);

  auto makeAction = [this](const char* icon, QKeySequence::StandardKey key, const QString& tip) {
    QAction* action = new QAction(QIcon(icon), tip, this);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setShortcuts(key);
    action->setToolTip(tip);
    this->addAction(action);
    return action;
  };
  d->CopyAction = makeAction(":Icons/Medium/TarnelEditCopy.png", QKeySequence::Copy, tr("Copy"));
  d->PasteAction = makeAction(":Icons/Medium/TarnelEditPaste.png", QKeySequence::Paste, tr("Paste"));
  d->PlotAction = makeAction(":Icons/Medium/TarnelInteractivePlotting.png", QKeySequence::Print,
    tr("Generate an Interactive Plot based on user-selection of the columns of the table."));

  connect(d->TableNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onNodeSelected(vtkKSDLNode*)));
  connect(d->LockTableButton, SIGNAL(clicked()), this, SLOT(onLockTableButtonClicked()));
  connect(d->ColumnInsertButton, SIGNAL(clicked()), d->TableView, SLOT(insertColumn()));
  connect(d->ColumnDeleteButton, SIGNAL(clicked()), d->TableView, SLOT(deleteColumn()));
  connect(d->RowInsertButton, SIGNAL(clicked()), d->TableView, SLOT(insertRow()));
  connect(d->RowDeleteButton, SIGNAL(clicked()), d->TableView, SLOT(deleteRow()));
  connect(d->LockFirstRowButton, SIGNAL(toggled(bool)), d->TableView, SLOT(setFirstRowLocked(bool)));
  connect(d->LockFirstColumnButton, SIGNAL(toggled(bool)), d->TableView, SLOT(setFirstColumnLocked(bool)));
  d->CopyButton->setDefaultAction(d->CopyAction);
  d->PasteButton->setDefaultAction(d->PasteAction);
  d->PlotButton->setDefaultAction(d->PlotAction);
  connect(d->CopyAction, SIGNAL(triggered()), d->TableView, SLOT(copySelection()));
  connect(d->PasteAction, SIGNAL(triggered()), d->TableView, SLOT(pasteSelection()));
  connect(d->PlotAction, SIGNAL(triggered()), d->TableView, SLOT(plotSelection()));

  d->SelectedColumnPropertiesWidget->setSelectionFromKSDLTableView(d->TableView);
  d->NewColumnPropertiesWidget->setKSDLTableColumnName(QString::fromUtf8(vtkKSDLTableNode::GetDefaultColumnName()));
  connect(d->TableNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->NewColumnPropertiesWidget,
    SLOT(setKSDLTableNode(vtkKSDLNode*)));

  this->onNodeSelected(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidget::setCurrentTableNode(vtkKSDLNode* node)
{
  Q_D(qTarnelTablesModuleWidget);
  d->TableNodeSelector->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
bool qTarnelTablesModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (!vtkKSDLTableNode::SafeDownCast(node))
  {
    return false;
  }
  this->setCurrentTableNode(node);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidget::onNodeSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelTablesModuleWidget);
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(node);
  this->qvtkReconnect(d->KSDLTableNode, tableNode, vtkCommand::ModifiedEvent, this,
    SLOT(onKSDLTableNodeModified(vtkObject*)));
  d->KSDLTableNode = tableNode;
  this->onKSDLTableNodeModified(tableNode);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidget::onKSDLTableNodeModified(vtkObject* caller)
{
  Q_D(qTarnelTablesModuleWidget);
  Q_UNUSED(caller);
  vtkKSDLTableNode* node = d->KSDLTableNode;
  d->DisplayEditCollapsibleWidget->setEnabled(node != nullptr);
  qKSDLTableEditControls{ d->LockTableButton, d->CopyButton, d->PasteButton, d->EditControlsFrame,
    d->LockFirstRowButton, d->LockFirstColumnButton }
    .update(node);
}

//-----------------------------------------------------------------------------
void qTarnelTablesModuleWidget::onLockTableButtonClicked()
{
  Q_D(qTarnelTablesModuleWidget);
  if (d->KSDLTableNode)
  {
    d->KSDLTableNode->SetLocked(!d->KSDLTableNode->GetLocked());
  }
}

/*
 * Drives the bar in a loop through the view node. A table picked in the popup reaches
 * onTableNodeSelected, which writes its ID to the view node; updateWidgetFromKSDL reads that ID
 * back, looks the table up in the scene and sets the selector and the edit buttons from it. The
 * view node thus decides what is shown, and that refresh does nothing until both a view node and a
 * scene are set. The editing buttons take another path: they call the table view given by
 * setTableView, and warn when there is none.
 */
#include "qKSDLTableViewControllerWidget_p.h"

#include "qKSDLTableEditControls.h"
#include "qKSDLTableView.h"

#include <ctkPopupWidget.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>

#include <vtkCommand.h>

#include <QAction>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace
{
const unsigned long EndBatchProcessEvent = vtkKSDLScene::EndBatchProcessEvent;
}

//-----------------------------------------------------------------------------
qKSDLTableViewControllerWidgetPrivate::qKSDLTableViewControllerWidgetPrivate(qKSDLTableViewControllerWidget& object)
  : Superclass(object)
{
}

//-----------------------------------------------------------------------------
qKSDLTableViewControllerWidgetPrivate::~qKSDLTableViewControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidgetPrivate::init()
{
  this->Superclass::init();
  // Placeholder until updateWidgetFromKSDL writes the layout label of the view node.
  this->ViewLabel->setText(qKSDLTableViewControllerWidget::tr("1"));
  this->BarLayout->addStretch(1);
  this->setColor(QColor("#e1ba3c"));
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidgetPrivate::setupPopupUi()
{
  Q_Q(qKSDLTableViewControllerWidget);
  this->Superclass::setupPopupUi();
  this->PopupWidget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Fills the form's widget pointers that the connections below dereference, so it has to come
  // before them.
  this->Ui_qKSDLTableViewControllerWidget::setupUi(this->PopupWidget);

  // The shortcut is scoped to the widgets the action is added to and their children, so Ctrl+C
  // pressed elsewhere in the window does not reach the copy action. The private object is the
  // parent of the actions and deletes them.
  auto makeAction = [this](const char* icon, QKeySequence::StandardKey key, const QString& toolTip) {
    auto* action = new QAction(this);
    action->setIcon(QIcon(icon));
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(toolTip);
    this->BarWidget->addAction(action);
    return action;
  };
  this->CopyAction =
    makeAction(":Icons/Medium/TarnelEditCopy.png", QKeySequence::Copy, qKSDLTableViewControllerWidget::tr("Copy"));
  this->PasteAction =
    makeAction(":Icons/Medium/TarnelEditPaste.png", QKeySequence::Paste, qKSDLTableViewControllerWidget::tr("Paste"));
  this->PlotAction = makeAction(":Icons/Medium/TarnelInteractivePlotting.png", QKeySequence::Print,
    qKSDLTableViewControllerWidget::tr(
      "Generate an Interactive Plot based on user-selection of the columns of the table."));

  QObject::connect(this->tableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onTableNodeSelected(vtkKSDLNode*)));
  // clicked() is not emitted when code changes the checked state. The slot inverts the lock, so
  // with toggled() a mere refresh of the button could flip the node's lock.
  QObject::connect(this->LockTableButton, SIGNAL(clicked()), this, SLOT(onLockTableButtonClicked()));
  QObject::connect(this->ColumnInsertButton, SIGNAL(clicked()), this, SLOT(insertColumn()));
  QObject::connect(this->ColumnDeleteButton, SIGNAL(clicked()), this, SLOT(deleteColumn()));
  QObject::connect(this->RowInsertButton, SIGNAL(clicked()), this, SLOT(insertRow()));
  QObject::connect(this->RowDeleteButton, SIGNAL(clicked()), this, SLOT(deleteRow()));
  QObject::connect(this->LockFirstRowButton, SIGNAL(toggled(bool)), this, SLOT(setFirstRowLocked(bool)));
  QObject::connect(this->LockFirstColumnButton, SIGNAL(toggled(bool)), this, SLOT(setFirstColumnLocked(bool)));
  this->CopyButton->setDefaultAction(this->CopyAction);
  this->PasteButton->setDefaultAction(this->PasteAction);
  this->PlotButton->setDefaultAction(this->PlotAction);
  QObject::connect(this->CopyAction, SIGNAL(triggered()), this, SLOT(copySelection()));
  QObject::connect(this->PasteAction, SIGNAL(triggered()), this, SLOT(pasteSelection()));
  QObject::connect(this->PlotAction, SIGNAL(triggered()), this, SLOT(plotSelection()));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->tableComboBox, SLOT(setKSDLScene(vtkKSDLScene*)));

  this->onTableNodeSelected(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidgetPrivate::onTableNodeSelected(vtkKSDLNode* node)
{
  Q_Q(qKSDLTableViewControllerWidget);
  vtkKSDLTableViewNode* viewNode = q->ksdlTableViewNode();
  // The second test ends the loop with updateWidgetFromKSDL. If other code switches the view node
  // from table A to B, the refresh sets the selector to B, this slot runs, stores B and refreshes
  // again; the selector is already at B then and nothing more follows.
  if (!viewNode || this->TableNode == node)
  {
    return;
  }
  vtkKSDLTableNode* tableNode = vtkKSDLTableNode::SafeDownCast(node);
  // Needs the old table in TableNode to drop its observation, so the member is overwritten only
  // afterwards.
  this->qvtkReconnect(this->TableNode, tableNode, vtkCommand::ModifiedEvent, q, SLOT(updateWidgetFromKSDL()));
  this->TableNode = tableNode;
  // A null ID leaves the view node without a table; a node of another type ends here as well,
  // since the cast gave null.
  viewNode->SetTableNodeID(tableNode ? tableNode->GetID() : nullptr);
  q->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidgetPrivate::onLockTableButtonClicked()
{
  if (!this->TableNode)
  {
    qWarning() << "qKSDLTableViewControllerWidgetPrivate::onLockTableButtonClicked failed: tableNode is invalid";
    return;
  }
  // The button is not touched here; a ModifiedEvent of the table leads to updateWidgetFromKSDL,
  // which refreshes the controls.
  this->TableNode->SetLocked(!this->TableNode->GetLocked());
}

//-----------------------------------------------------------------------------
#define qKSDLTableViewControllerForward(slot, call)                                                \
  if (!this->TableView)                                                                            \
  {                                                                                                \
    qWarning() << "qKSDLTableViewControllerWidgetPrivate::" #slot " failed: TableView is invalid"; \
    return;                                                                                        \
  }                                                                                                \
  this->TableView->call;

// The macro expands to a bare test and a call, and its return leaves the calling slot. It
// therefore fits only functions returning void, as a statement of its own.
void qKSDLTableViewControllerWidgetPrivate::insertColumn()
{
  qKSDLTableViewControllerForward(insertColumn, insertColumn());
}

void qKSDLTableViewControllerWidgetPrivate::deleteColumn()
{
  qKSDLTableViewControllerForward(deleteColumn, deleteColumn());
}

void qKSDLTableViewControllerWidgetPrivate::insertRow()
{
  qKSDLTableViewControllerForward(insertRow, insertRow());
}

void qKSDLTableViewControllerWidgetPrivate::deleteRow()
{
  qKSDLTableViewControllerForward(deleteRow, deleteRow());
}

void qKSDLTableViewControllerWidgetPrivate::setFirstRowLocked(bool locked)
{
  qKSDLTableViewControllerForward(setFirstRowLocked, setFirstRowLocked(locked));
}

void qKSDLTableViewControllerWidgetPrivate::setFirstColumnLocked(bool locked)
{
  qKSDLTableViewControllerForward(setFirstColumnLocked, setFirstColumnLocked(locked));
}

void qKSDLTableViewControllerWidgetPrivate::copySelection()
{
  qKSDLTableViewControllerForward(copySelection, copySelection());
}

void qKSDLTableViewControllerWidgetPrivate::pasteSelection()
{
  qKSDLTableViewControllerForward(pasteSelection, pasteSelection());
}

void qKSDLTableViewControllerWidgetPrivate::plotSelection()
{
  qKSDLTableViewControllerForward(plotSelection, plotSelection());
}

#undef qKSDLTableViewControllerForward

//-----------------------------------------------------------------------------
qKSDLTableViewControllerWidget::qKSDLTableViewControllerWidget(QWidget* parent)
  : Superclass(new qKSDLTableViewControllerWidgetPrivate(*this), parent)
{
  Q_D(qKSDLTableViewControllerWidget);
  // Runs in this constructor's body, when the object is complete, because the set-up overridden
  // here uses the public object as this class and connects its signals.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTableViewControllerWidget::~qKSDLTableViewControllerWidget()
{
  // Drops the observation of the scene while the private object and the selector still exist; the
  // refresh is skipped for a null scene.
  this->setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::setTableView(qKSDLTableView* TableView)
{
  Q_D(qKSDLTableViewControllerWidget);
  // A plain pointer that is not cleared when the view is deleted: the view must outlive its use
  // here, or null be set first.
  d->TableView = TableView;
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::setKSDLTableViewNode(vtkKSDLTableViewNode* tableViewNode)
{
  this->setKSDLViewNode(tableViewNode);
}

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qKSDLTableViewControllerWidget::ksdlTableViewNode() const
{
  return vtkKSDLTableViewNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::setViewLabel(const QString& newViewLabel)
{
  vtkKSDLTableViewNode* node = this->ksdlTableViewNode();
  if (!node)
  {
    qCritical() << "void qKSDLTableViewControllerWidget::setViewLabel(const QString &)"
                << " failed: must set view node first";
    return;
  }
  node->SetLayoutLabel(newViewLabel.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLTableViewControllerWidget::viewLabel() const
{
  vtkKSDLTableViewNode* node = this->ksdlTableViewNode();
  if (!node)
  {
    qCritical() << "QString qKSDLTableViewControllerWidget::viewLabel() const"
                << " failed: must set view node first";
    return QString();
  }
  return QString::fromUtf8(node->GetLayoutLabel() ? node->GetLayoutLabel() : "");
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLTableViewControllerWidget);
  if (this->ksdlScene() == newScene)
  {
    return;
  }
  // Has to come before the base call, while ksdlScene() still returns the old scene to disconnect
  // from.
  d->qvtkReconnect(this->ksdlScene(), newScene, EndBatchProcessEvent, this, SLOT(updateWidgetFromKSDL()));
  {
    // the selector's change of current node during the hand-over is not a choice
    QSignalBlocker blocker(d->tableComboBox);
    // Only the signals of the selector are held back; its slots still run, so it can take the new
    // scene. Unblocked, a passing empty choice would reach onTableNodeSelected and overwrite the
    // table ID in the view node.
    this->Superclass::setKSDLScene(newScene);
  }
  if (newScene)
  {
    // The blocker is gone by now, as this refresh relies on the selector's signal to bring
    // TableNode up to date.
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::updateWidgetFromKSDLView()
{
  this->Superclass::updateWidgetFromKSDLView();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTableViewControllerWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLTableViewControllerWidget);
  vtkKSDLTableViewNode* viewNode = this->ksdlTableViewNode();
  vtkKSDLScene* scene = this->ksdlScene();
  if (!viewNode || !scene)
  {
    return;
  }
  d->ViewLabel->setText(QString::fromUtf8(viewNode->GetLayoutLabel() ? viewNode->GetLayoutLabel() : ""));
  const char* tableID = viewNode->GetTableNodeID();
  // An ID that is unset, not in the scene or not that of a table gives null, which empties the
  // selector and is passed on to the edit controls.
  vtkKSDLTableNode* tableNode = tableID ? vtkKSDLTableNode::SafeDownCast(scene->GetNodeByID(tableID)) : nullptr;
  d->tableComboBox->setCurrentNodeID(tableNode ? QString::fromUtf8(tableNode->GetID()) : QString());

  qKSDLTableEditControls{ d->LockTableButton, d->CopyButton, d->PasteButton, d->EditControlsFrame,
    d->LockFirstRowButton, d->LockFirstColumnButton }
    .update(tableNode);
}

/*
 * Stacks a controller bar on top of a table view and keeps both on the same scene and view node. A
 * scene change arrives by the widget's own ksdlSceneChanged signal, connected in init, while a
 * view node is handed to both directly. The bar also gets a pointer to the view, because its edit
 * buttons act on the view itself and not on the node.
 */
#include "qKSDLTableWidget.h"

#include "qKSDLTableView.h"
#include "qKSDLTableViewControllerWidget.h"

#include <vtkKSDLTableViewNode.h>

#include <QDebug>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qKSDLTableWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLTableWidget);

protected:
  qKSDLTableWidget* const q_ptr;

public:
  explicit qKSDLTableWidgetPrivate(qKSDLTableWidget& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Both are children of the public widget, which deletes them; null until init has run.
  qKSDLTableView* TableView = nullptr;
  qKSDLTableViewControllerWidget* TableController = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLTableWidgetPrivate::init()
{
  Q_Q(qKSDLTableWidget);
  auto* layout = new QVBoxLayout(q);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);

  this->TableController = new qKSDLTableViewControllerWidget(q);
  this->TableController->setObjectName("TableController");
  layout->addWidget(this->TableController);

  this->TableView = new qKSDLTableView(q);
  this->TableView->setObjectName("TableView");
  layout->addWidget(this->TableView);

  // Without this the edit slots of the bar would only warn and do nothing.
  this->TableController->setTableView(this->TableView);

  // Slots run in the order of connection, so the view is given the new scene before the bar.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TableView, SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TableController,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qKSDLTableWidget::qKSDLTableWidget(QWidget* parent)
  : Superclass(parent)
  , table_d_ptr(new qKSDLTableWidgetPrivate(*this))
{
  Q_D(qKSDLTableWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLTableWidget::~qKSDLTableWidget()
{
  Q_D(qKSDLTableWidget);
  // The children are still alive here, since the QWidget destructor deletes them later. Both are
  // told to let go of the scene before that teardown starts.
  d->TableView->setKSDLScene(nullptr);
  d->TableController->setKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTableWidget::setKSDLTableViewNode(vtkKSDLTableViewNode* newTableViewNode)
{
  Q_D(qKSDLTableWidget);
  d->TableView->setKSDLTableViewNode(newTableViewNode);
  d->TableController->setKSDLTableViewNode(newTableViewNode);
}

//-----------------------------------------------------------------------------
void qKSDLTableWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newTableViewNode)
{
  vtkKSDLTableViewNode* tableViewNode = vtkKSDLTableViewNode::SafeDownCast(newTableViewNode);
  // A null node passes silently and unbinds both parts. A node of another type warns and then does
  // the same, because the cast has made it null.
  if (newTableViewNode && !tableViewNode)
  {
    qWarning() << "virtual void qKSDLTableWidget::setKSDLAbstractViewNode(vtkKSDLAbstractViewNode *)"
               << " failed: Invalid view node type " << newTableViewNode->GetClassName()
               << ". Expected node type: vtkKSDLTableViewNode";
  }
  this->setKSDLTableViewNode(tableViewNode);
}

//-----------------------------------------------------------------------------
vtkKSDLTableViewNode* qKSDLTableWidget::ksdlTableViewNode() const
{
  Q_D(const qKSDLTableWidget);
  // The view's node answers for the whole widget; the bar was given the same one.
  return d->TableView->ksdlTableViewNode();
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLTableWidget::ksdlAbstractViewNode() const
{
  return this->ksdlTableViewNode();
}

//-----------------------------------------------------------------------------
qKSDLTableView* qKSDLTableWidget::tableView() const
{
  Q_D(const qKSDLTableWidget);
  return d->TableView;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLTableWidget::viewWidget() const
{
  return this->tableView();
}

//-----------------------------------------------------------------------------
qKSDLTableViewControllerWidget* qKSDLTableWidget::tableController() const
{
  Q_D(const qKSDLTableWidget);
  return d->TableController;
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBar* qKSDLTableWidget::controllerWidget() const
{
  return this->tableController();
}

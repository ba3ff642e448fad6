/*
 * Implements the panel that pairs an attribute table with a text dump of the same node.
 * setKSDLNode() passes the node to the table, moves the event connections over to it and then
 * calls updateWidgetFromKSDL(), which the observed events trigger too. That method rebuilds the
 * text only while the panel is visible, and showEvent() runs it again to catch up on changes made
 * while hidden.
 */
#include "qKSDLNodeAttributeTableWidget.h"
#include "qKSDLNodeAttributeTableView.h"

#include "ui_qKSDLNodeAttributeTableWidget.h"

#include <sstream>

#include <vtkCommand.h>
#include <vtkKSDLEventIds.h>
#include <vtkKSDLNode.h>
#include <vtkWeakPointer.h>

class qKSDLNodeAttributeTableWidgetPrivate : public Ui_qKSDLNodeAttributeTableWidget
{
  Q_DECLARE_PUBLIC(qKSDLNodeAttributeTableWidget);

protected:
  qKSDLNodeAttributeTableWidget* const q_ptr;

public:
  qKSDLNodeAttributeTableWidgetPrivate(qKSDLNodeAttributeTableWidget& object)
    : q_ptr(&object)
  {
  }
  void init()
  {
    Q_Q(qKSDLNodeAttributeTableWidget);
    this->setupUi(q);
    QObject::connect(this->AddAttributeButton, SIGNAL(clicked()), this->KSDLNodeAttributeTableView,
      SLOT(addAttribute()));
    QObject::connect(this->RemoveAttributeButton, SIGNAL(clicked()), this->KSDLNodeAttributeTableView,
      SLOT(removeSelectedAttributes()));
  }
  // Weak, so the panel does not keep the node alive and reads null once the node is deleted.
  vtkWeakPointer<vtkKSDLNode> KSDLNode;
};

//-----------------------------------------------------------------------------
qKSDLNodeAttributeTableWidget::qKSDLNodeAttributeTableWidget(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new qKSDLNodeAttributeTableWidgetPrivate(*this))
{
  Q_D(qKSDLNodeAttributeTableWidget);
  d->init();
}

qKSDLNodeAttributeTableWidget::~qKSDLNodeAttributeTableWidget() = default;

vtkKSDLNode* qKSDLNodeAttributeTableWidget::ksdlNode() const
{
  Q_D(const qKSDLNodeAttributeTableWidget);
  return d->KSDLNode;
}

qKSDLNodeAttributeTableView* qKSDLNodeAttributeTableWidget::tableView() const
{
  Q_D(const qKSDLNodeAttributeTableWidget);
  return d->KSDLNodeAttributeTableView;
}

QString qKSDLNodeAttributeTableWidget::propertiesText() const
{
  Q_D(const qKSDLNodeAttributeTableWidget);
  return d->KSDLNodeInfoLabel->text();
}

bool qKSDLNodeAttributeTableWidget::propertiesVisible() const
{
  Q_D(const qKSDLNodeAttributeTableWidget);
  // For a child widget isHidden() reports an explicit hide only, so the answer does not depend on
  // whether the panel itself is on screen; isVisible() would.
  return !d->NodePropertiesGroupBox->isHidden();
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableWidget::setKSDLNode(vtkKSDLNode* node)
{
  Q_D(qKSDLNodeAttributeTableWidget);
  d->KSDLNodeAttributeTableView->setInspectedNode(node);
  const unsigned long events[] = { vtkCommand::ModifiedEvent, vtkKSDL::NodeReferenceAddedEvent,
    vtkKSDL::NodeReferenceModifiedEvent, vtkKSDL::NodeReferenceRemovedEvent };
  for (unsigned long event : events)
  {
    // d->KSDLNode must still hold the old node here, since qvtkReconnect() disconnects that one
    // before it connects the new one. Assigning the member earlier would leave the old node's
    // events connected.
    this->qvtkReconnect(d->KSDLNode, node, event, this, SLOT(updateWidgetFromKSDL()));
  }
  d->KSDLNode = node;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLNodeAttributeTableWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLNodeAttributeTableWidget);
  // Also false while an ancestor is hidden; printing the node is then put off until showEvent().
  if (!this->isVisible())
  {
    return;
  }
  if (!d->KSDLNode)
  {
    d->NodePropertiesGroupBox->setVisible(false);
    d->KSDLNodeInfoLabel->clear();
    return;
  }
  d->NodePropertiesGroupBox->setVisible(true);
  std::stringstream info;
  d->KSDLNode->PrintSelf(info, vtkIndent(0));
  d->KSDLNodeInfoLabel->setText(QString::fromUtf8(info.str().c_str()));
}

void qKSDLNodeAttributeTableWidget::showEvent(QShowEvent* event)
{
  this->Superclass::showEvent(event);
  this->updateWidgetFromKSDL();
}

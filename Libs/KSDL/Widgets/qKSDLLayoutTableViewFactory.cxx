/*
 * Supplies the table view's node class and widget to the base factory, which handles scene events,
 * registration and deletion. The widget gets the scene first and then its node.
 */
#include "qKSDLLayoutTableViewFactory.h"

#include "qKSDLLayoutManager.h"
#include "qKSDLTableWidget.h"

#include <vtkKSDLTableViewNode.h>

//-----------------------------------------------------------------------------
qKSDLLayoutTableViewFactory::qKSDLLayoutTableViewFactory(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutTableViewFactory::~qKSDLLayoutTableViewFactory() = default;

//-----------------------------------------------------------------------------
QString qKSDLLayoutTableViewFactory::viewClassName() const
{
  return "vtkKSDLTableViewNode";
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutTableViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  // The widget needs the manager's viewport as its parent; without one, null is returned and the
  // base registers no view.
  if (!viewNode || !this->layoutManager() || !this->layoutManager()->viewport())
  {
    return nullptr;
  }
  auto* widget = new qKSDLTableWidget(this->layoutManager()->viewport());
  const char* tag = viewNode->GetSingletonTag();
  // A null tag counts as empty; the tag "Table1" gives qKSDLTableWidgetTable1.
  widget->setObjectName(QString("qKSDLTableWidget%1").arg(QString::fromUtf8(tag ? tag : "")));
  widget->setKSDLScene(this->ksdlScene());
  widget->setKSDLTableViewNode(vtkKSDLTableViewNode::SafeDownCast(viewNode));
  return widget;
}

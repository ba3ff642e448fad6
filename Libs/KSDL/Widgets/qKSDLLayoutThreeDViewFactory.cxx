/*
 * Builds the 3D view widgets for the base factory and keeps a collection of their view logics in
 * step with them. The base calls createViewFromNode for a supported node without a widget, and the
 * new logic is added there. The deleteView override removes it again and then leaves the widget
 * itself to the base.
 */
#include "qKSDLLayoutThreeDViewFactory.h"

#include "qKSDLLayoutManager.h"
#include "qKSDLThreeDView.h"
#include "qKSDLThreeDWidget.h"

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkNew.h>

class qKSDLLayoutThreeDViewFactoryPrivate
{
public:
  /// The view logics of the widgets made and not deleted, in creation order.
  vtkNew<vtkCollection> ViewLogics;
};

//-----------------------------------------------------------------------------
qKSDLLayoutThreeDViewFactory::qKSDLLayoutThreeDViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutThreeDViewFactoryPrivate)
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutThreeDViewFactory::~qKSDLLayoutThreeDViewFactory() = default;

//-----------------------------------------------------------------------------
QString qKSDLLayoutThreeDViewFactory::viewClassName() const
{
  return "vtkKSDLViewNode";
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLLayoutThreeDViewFactory::viewLogics() const
{
  Q_D(const qKSDLLayoutThreeDViewFactory);
  // The caller gets the live collection without a reference of its own, so it must not release it.
  return d->ViewLogics.GetPointer();
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutThreeDViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutThreeDViewFactory);
  // Without a node or a viewport to act as parent there is no widget, and the base treats the null
  // result as nothing to register.
  if (!viewNode || !this->layoutManager() || !this->layoutManager()->viewport())
  {
    return nullptr;
  }
  auto* widget = new qKSDLThreeDWidget(this->layoutManager()->viewport());
  // no class prefix: the tag 1 gives ThreeDWidget1
  const char* tag = viewNode->GetSingletonTag();
  widget->setObjectName(QString("ThreeDWidget%1").arg(QString::fromUtf8(tag ? tag : "")));
  widget->setKSDLScene(this->ksdlScene());
  widget->setKSDLViewNode(vtkKSDLViewNode::SafeDownCast(viewNode));
  // The widget itself gives the view's displayable managers its logic; the
  // logic learns its managers here.
  if (vtkKSDLViewLogic* logic = widget->viewLogic())
  {
    d->ViewLogics->AddItem(logic);
    // The manager group belongs to the inner view, so a widget without one still has its logic
    // listed, but with no group set here.
    if (widget->threeDView())
    {
      logic->SetDisplayableManagerGroup(widget->threeDView()->displayableManagerGroup());
    }
  }
  return widget;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutThreeDViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLLayoutThreeDViewFactory);
  // Must precede the base call: once the base has dropped the node from its map, the widget and
  // its logic can't be found from the node.
  if (auto* widget = qobject_cast<qKSDLThreeDWidget*>(this->viewWidget(viewNode)))
  {
    if (widget->viewLogic())
    {
      d->ViewLogics->RemoveItem(widget->viewLogic());
    }
  }
  this->Superclass::deleteView(viewNode);
}

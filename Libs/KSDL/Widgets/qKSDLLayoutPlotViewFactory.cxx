/*
 * Builds a plot widget for a view node, as a child of the layout manager's viewport, and gives it
 * the factory's scene and that node. The color logic is separate state, which building a widget
 * does not read.
 */
#include "qKSDLLayoutPlotViewFactory.h"

#include "qKSDLLayoutManager.h"
#include "qKSDLPlotWidget.h"

#include <vtkKSDLColorLogic.h>
#include <vtkKSDLPlotViewNode.h>

class qKSDLLayoutPlotViewFactoryPrivate
{
public:
  /// Not owned.
  vtkKSDLColorLogic* ColorLogic = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLLayoutPlotViewFactory::qKSDLLayoutPlotViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutPlotViewFactoryPrivate)
{
}

//-----------------------------------------------------------------------------
qKSDLLayoutPlotViewFactory::~qKSDLLayoutPlotViewFactory() = default;

//-----------------------------------------------------------------------------
QString qKSDLLayoutPlotViewFactory::viewClassName() const
{
  return "vtkKSDLPlotViewNode";
}

//-----------------------------------------------------------------------------
vtkKSDLColorLogic* qKSDLLayoutPlotViewFactory::colorLogic() const
{
  Q_D(const qKSDLLayoutPlotViewFactory);
  return d->ColorLogic;
}

//-----------------------------------------------------------------------------
void qKSDLLayoutPlotViewFactory::setColorLogic(vtkKSDLColorLogic* colorLogic)
{
  Q_D(qKSDLLayoutPlotViewFactory);
  // No reference is taken, so the caller must keep the object alive while it is set here; null
  // clears it.
  d->ColorLogic = colorLogic;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLLayoutPlotViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  // The viewport becomes the widget's Qt parent and so deletes it; without one, callers get null.
  if (!viewNode || !this->layoutManager() || !this->layoutManager()->viewport())
  {
    return nullptr;
  }
  auto* widget = new qKSDLPlotWidget(this->layoutManager()->viewport());
  const char* tag = viewNode->GetSingletonTag();
  // A tag "A" gives "qKSDLPlotWidgetA"; nodes without a tag share the bare prefix.
  widget->setObjectName(QString("qKSDLPlotWidget%1").arg(QString::fromUtf8(tag ? tag : "")));
  widget->setKSDLScene(this->ksdlScene());
  // The cast yields null for any other node class, yet the widget is still returned.
  widget->setKSDLPlotViewNode(vtkKSDLPlotViewNode::SafeDownCast(viewNode));
  return widget;
}

#include "qKSDLLayoutPlotViewFactory.h"

#include "qKSDLPlotWidget.h"

#include <vtkKSDLPlotViewNode.h>

class qKSDLLayoutPlotViewFactoryPrivate
{
};

qKSDLLayoutPlotViewFactory::qKSDLLayoutPlotViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLLayoutPlotViewFactoryPrivate)
{
}

qKSDLLayoutPlotViewFactory::~qKSDLLayoutPlotViewFactory() = default;

QString qKSDLLayoutPlotViewFactory::viewClassName() const
{
  return "vtkKSDLPlotViewNode";
}

QWidget* qKSDLLayoutPlotViewFactory::createViewFromNode(vtkKSDLAbstractViewNode* viewNode)
{
  vtkKSDLPlotViewNode* plotNode = vtkKSDLPlotViewNode::SafeDownCast(viewNode);
  if (!plotNode || !this->ksdlScene() || !this->viewParent())
  {
    return nullptr;
  }
  auto* widget = new qKSDLPlotWidget(this->viewParent());
  const QString name = QString::fromUtf8(plotNode->GetLayoutName() ? plotNode->GetLayoutName() : "");
  widget->setObjectName(QString("qKSDLPlotWidget%1").arg(name));
  widget->setKSDLScene(this->ksdlScene());
  widget->setKSDLPlotViewNode(plotNode);
  widget->setViewLabel(QString::fromUtf8(plotNode->GetLayoutLabel()));
  return widget;
}

void qKSDLLayoutPlotViewFactory::deleteView(vtkKSDLAbstractViewNode* viewNode)
{
  this->Superclass::deleteView(viewNode);
}

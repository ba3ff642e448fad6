/*
 * Forwards the label, color and render pausing of a view widget to objects that subclasses supply.
 * Label and color are not stored here: each access asks ksdlAbstractViewNode() for the node and
 * reads or writes it directly, so the node stays the single source of both. Pausing goes to the
 * widget returned by viewWidget(). Without a node the accessors log a warning and fall back, while
 * pausing without a VTK view does nothing.
 */
#include "qKSDLAbstractViewWidget.h"

#include <ctkVTKAbstractView.h>

#include <vtkKSDLAbstractViewNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qKSDLAbstractViewWidget::qKSDLAbstractViewWidget(QWidget* parent, Qt::WindowFlags flags)
  : Superclass(parent, flags)
{
}

//-----------------------------------------------------------------------------
qKSDLAbstractViewWidget::~qKSDLAbstractViewWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qKSDLAbstractViewWidget::logic() const
{
  // A subclass that has a logic overrides this; callers must be ready for null.
  return nullptr;
}

//-----------------------------------------------------------------------------
QString qKSDLAbstractViewWidget::viewLabel() const
{
  vtkKSDLAbstractViewNode* node = this->ksdlAbstractViewNode();
  if (!node)
  {
    qWarning() << "virtual QString qKSDLAbstractViewWidget::viewLabel() const"
               << " failed: view node is invalid";
    return QString("");
  }
  // A node without a label gives a null QString. Text crosses this boundary as UTF-8 in both
  // directions, so non-ASCII labels survive a round trip with setViewLabel().
  return node->GetLayoutLabel() ? QString::fromUtf8(node->GetLayoutLabel()) : QString();
}

//-----------------------------------------------------------------------------
void qKSDLAbstractViewWidget::setViewLabel(const QString& label)
{
  vtkKSDLAbstractViewNode* node = this->ksdlAbstractViewNode();
  if (!node)
  {
    qWarning() << "virtual void qKSDLAbstractViewWidget::setViewLabel(const QString &)"
               << " failed: view node is invalid";
    return;
  }
  // The temporary byte array lives until the end of this statement, so the pointer is valid only
  // during the call.
  node->SetLayoutLabel(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QColor qKSDLAbstractViewWidget::viewColor() const
{
  vtkKSDLAbstractViewNode* node = this->ksdlAbstractViewNode();
  if (!node)
  {
    qWarning() << "virtual QColor qKSDLAbstractViewWidget::viewColor() const"
               << " failed: view node is invalid";
    // Mid grey stands for "no node"; a node could have this color too, so it is no reliable test
    // for a missing one.
    return QColor(127, 127, 127);
  }
  double color[3] = { 0.0, 0.0, 0.0 };
  node->GetLayoutColor(color);
  return QColor::fromRgbF(color[0], color[1], color[2], 1.0);
}

//-----------------------------------------------------------------------------
void qKSDLAbstractViewWidget::setViewColor(const QColor& color)
{
  vtkKSDLAbstractViewNode* node = this->ksdlAbstractViewNode();
  if (!node)
  {
    qWarning() << "virtual void qKSDLAbstractViewWidget::setViewColor(const QColor &)"
               << " failed: view node is invalid";
    return;
  }
  // Components are passed as fractions from 0 to 1, and alpha is dropped: viewColor() reports an
  // opaque color whatever was set.
  node->SetLayoutColor(color.redF(), color.greenF(), color.blueF());
}

//-----------------------------------------------------------------------------
void qKSDLAbstractViewWidget::setRenderPaused(bool pause)
{
  // Because pauses are counted, this is not a plain on/off switch: two calls with true need two
  // calls with false before rendering resumes.
  if (pause)
  {
    this->pauseRender();
  }
  else
  {
    this->resumeRender();
  }
}

//-----------------------------------------------------------------------------
void qKSDLAbstractViewWidget::pauseRender()
{
  // The cast gives null for a missing widget as well as for one that is not a VTK view, and the
  // call is then ignored.
  if (auto* view = qobject_cast<ctkVTKAbstractView*>(this->viewWidget()))
  {
    view->pauseRender();
  }
}

//-----------------------------------------------------------------------------
void qKSDLAbstractViewWidget::resumeRender()
{
  if (auto* view = qobject_cast<ctkVTKAbstractView*>(this->viewWidget()))
  {
    view->resumeRender();
  }
}

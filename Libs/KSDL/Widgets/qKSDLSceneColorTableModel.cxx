/*
 * Puts a color gradient icon on the column 0 item of color nodes. A refresh of such an item first
 * runs the plain scene update, then asks for the node's gradient, which is redrawn on first use or
 * when the lookup object has a newer time stamp than the cached one. The pixmaps live in a hash
 * keyed by node ID, shared by the refresh and the redraw.
 */
#include "qKSDLSceneColorTableModel.h"

#include <QHash>
#include <QImage>
#include <QPixmap>

#include <vtkKSDLColorNode.h>
#include <vtkScalarsToColors.h>

#include <ctkVTKWidgetsUtils.h>

namespace
{
/// Draws the lookup object across its range, left to right, one column per
/// pixel, opacity in the alpha channel.
QImage gradientImage(vtkScalarsToColors* scalarsToColors, const QSize& size)
{
  return ctk::scalarsToColorsImage(scalarsToColors, size);
}
} // namespace

class qKSDLSceneColorTableModelPrivate
{
public:
  struct ColorGradient
  {
    ColorGradient()
      : Pixmap(50, 31)
    {
      this->Pixmap.fill(Qt::transparent);
    }
    vtkMTimeType MTime = 0;
    QPixmap Pixmap;
  };
  mutable QHash<QString, ColorGradient> GradientCache;
};

//------------------------------------------------------------------------------
qKSDLSceneColorTableModel::qKSDLSceneColorTableModel(QObject* vparent)
  : Superclass(vparent)
  , d_ptr(new qKSDLSceneColorTableModelPrivate)
{
}

// Defaulted here and not in the header, because QScopedPointer needs the complete private class to
// delete it.
qKSDLSceneColorTableModel::~qKSDLSceneColorTableModel() = default;

//------------------------------------------------------------------------------
void qKSDLSceneColorTableModel::updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  Q_D(qKSDLSceneColorTableModel);
  // The plain scene refresh: color nodes are not moved under categories here.
  this->qKSDLSceneModel::updateItemFromNode(item, node, column);
  vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(node);
  if (!colorNode || column != 0)
  {
    return;
  }
  const bool changed = this->updateGradientFromNode(colorNode);
  // An unchanged gradient still has to be set on an item without an icon, for example one just
  // built for a node whose pixmap is already cached.
  if (!changed && !item->icon().isNull())
  {
    return;
  }
  item->setIcon(QIcon(d->GradientCache[QString::fromUtf8(colorNode->GetID())].Pixmap));
}

//------------------------------------------------------------------------------
bool qKSDLSceneColorTableModel::updateGradientFromNode(vtkKSDLColorNode* node) const
{
  Q_D(const qKSDLSceneColorTableModel);
  if (!node || !node->GetID())
  {
    return false;
  }
  const QString nodeID = QString::fromUtf8(node->GetID());
  const bool existed = d->GradientCache.contains(nodeID);
  // operator[] creates a missing entry with a transparent 50 x 31 pixmap and time 0, so the test
  // for an existing entry has to come before it.
  qKSDLSceneColorTableModelPrivate::ColorGradient& gradient = d->GradientCache[nodeID];
  vtkScalarsToColors* scalarsToColors = node->GetScalarsToColors();
  if (!scalarsToColors)
  {
    return false;
  }
  if (existed && gradient.MTime >= scalarsToColors->GetMTime())
  {
    return false;
  }
  if (QString::fromUtf8(node->GetName() ? node->GetName() : "") == "UserDefined")
  {
    return false;
  }
  if (scalarsToColors->GetNumberOfAvailableColors() > 0)
  {
    gradient.Pixmap = QPixmap::fromImage(gradientImage(scalarsToColors, gradient.Pixmap.size()));
    gradient.MTime = scalarsToColors->GetMTime();
  }
  return true;
}

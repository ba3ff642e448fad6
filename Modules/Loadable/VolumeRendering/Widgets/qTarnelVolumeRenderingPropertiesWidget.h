#ifndef qTarnelVolumeRenderingPropertiesWidget_h
#define qTarnelVolumeRenderingPropertiesWidget_h

#include "qTarnelVolumeRenderingModuleWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QWidget>

class qTarnelVolumeRenderingPropertiesWidgetPrivate;
class QCheckBox;
class QComboBox;
class vtkKSDLNode;
class vtkKSDLViewNode;
class vtkKSDLVolumeNode;
class vtkKSDLVolumeRenderingDisplayNode;

/// \brief Base of the panels that edit the options of one rendering method.
///
/// The options are properties of the 3D view nodes: a panel writes them
/// into every 3D view in which its display node is shown. The display node
/// is held without ownership; its owner replaces it before it goes away.
class QTARNELVOLUMERENDERINGMODULEWIDGETS_EXPORT qTarnelVolumeRenderingPropertiesWidget : public QWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef QWidget Superclass;
  explicit qTarnelVolumeRenderingPropertiesWidget(QWidget* parent = nullptr);
  ~qTarnelVolumeRenderingPropertiesWidget() override;

  /// The display node when it is a volume rendering display node.
  vtkKSDLNode* ksdlNode() const;
  vtkKSDLVolumeRenderingDisplayNode* ksdlVolumeRenderingDisplayNode() const;
  vtkKSDLVolumeNode* ksdlVolumeNode() const;

public Q_SLOTS:
  void setKSDLVolumeRenderingDisplayNode(vtkKSDLVolumeRenderingDisplayNode* node);
  /// A node that is not a volume rendering display node counts as none.
  void setKSDLNode(vtkKSDLNode* node);

protected Q_SLOTS:
  virtual void updateWidgetFromKSDL();
  virtual void updateWidgetFromKSDLVolumeNode();

protected:
  /// The 3D views of the display node's scene in which it is shown, in scene order.
  QList<vtkKSDLViewNode*> viewNodesShowingDisplayNode() const;

  /// What the method panels share. Fills \a techniques with the ray cast
  /// techniques (the view node's codes as item data).
  static void addRenderingTechniques(QComboBox* techniques);
  /// Shows the first view's technique in \a techniques (the first item when
  /// the view's code is not listed) and, when given, its surface smoothing
  /// in \a smoothing; nothing without a view. With \a blockTechniqueSignals
  /// off, a changed selection writes back into the views.
  void updateControlsFromFirstView(QComboBox* techniques, bool blockTechniqueSignals, QCheckBox* smoothing);
  /// Writes the technique of item \a index of \a techniques, or the
  /// surface smoothing, into every view showing the display node.
  void writeRenderingTechniqueToViews(QComboBox* techniques, int index);
  void writeSurfaceSmoothingToViews(bool on);

  QScopedPointer<qTarnelVolumeRenderingPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelVolumeRenderingPropertiesWidget);
  Q_DISABLE_COPY(qTarnelVolumeRenderingPropertiesWidget);
};

#endif

#ifndef qTarnelSubjectHierarchyViewContextMenuPlugin_h
#define qTarnelSubjectHierarchyViewContextMenuPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyViewContextMenuPluginPrivate;

/// \brief The built-in plug-in "ViewContextMenu": the general entries of the
/// context menu of a slice or 3D view opened on an empty spot (the mouse
/// mode, centring and refocusing, field of view, maximising the view, tilt
/// lock, slice annotations, copying the view image, slice intersections and
/// thick-slab reconstruction). It owns no items.
///
/// Its slots act on the view, interaction node and position remembered when
/// the menu was last prepared for a view.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyViewContextMenuPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyViewContextMenuPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyViewContextMenuPlugin() override;

  QList<QAction*> viewContextMenuActions() const override;
  void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData) override;

protected Q_SLOTS:
  void setInteractionMode(int mode);
  void saveScreenshot();
  void configureSliceViewAnnotationsAction();
  void maximizeView();
  void fitSliceView();
  void centerThreeDView();
  void refocusCamera();
  void refocusAllCameras();
  void toggleTiltLock();
  void setIntersectingSlicesVisible(bool visible);
  void setIntersectingSlicesHandlesVisible(bool visible);
  void setSlabReconstructionEnabled(bool enabled);
  void setSlabReconstructionInteractive(bool interactive);

protected:
  QScopedPointer<qTarnelSubjectHierarchyViewContextMenuPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyViewContextMenuPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyViewContextMenuPlugin);
};

#endif

#ifndef qTarnelSubjectHierarchyColorLegendPlugin_h
#define qTarnelSubjectHierarchyColorLegendPlugin_h

#include "qTarnelColorsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyColorLegendPluginPrivate;
class vtkKSDLSliceNode;
class vtkKSDLViewNode;

/// \brief The subject hierarchy plug-in "ColorLegend": "Show color legend"
/// in the visibility menu of items whose node is drawn with a colour table
/// shows or hides the node's colour legend (made when it has none). It owns
/// no items.
class QTARNELCOLORSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyColorLegendPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyColorLegendPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyColorLegendPlugin() override;

  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  /// Shows the colour legend of a scalar volume item in the view (in every
  /// view without one), keeping the views it is shown in already.
  bool showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow) override;

  /// Shows (restricted to the view when it was hidden) or hides the colour
  /// legend of a scalar volume item; without a view node in every view.
  /// Hiding a legend that does not exist creates none. False when the item
  /// is not a scalar volume or no legend can be made.
  bool showColorLegendInView(bool show, vtkIdType itemID, vtkKSDLViewNode* viewNode);
  bool showColorLegendInSlice(bool show, vtkIdType itemID, vtkKSDLSliceNode* sliceNode);

public Q_SLOTS:
  /// Shows or hides the colour legend of the current item's node.
  void toggleVisibilityForCurrentItem(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchyColorLegendPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyColorLegendPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyColorLegendPlugin);
};

#endif

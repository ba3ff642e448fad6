#ifndef qKSDLSegmentsTableView_h
#define qKSDLSegmentsTableView_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QItemSelection>
#include <QStringList>

class qKSDLSegmentsModel;
class qKSDLSegmentsTableViewPrivate;
class qKSDLSortFilterSegmentsProxyModel;
class vtkKSDLNode;
class vtkKSDLSegmentationNode;
class vtkSegment;
class QContextMenuEvent;
class QTableView;

/// \brief List of the segments of one segmentation node: one row per segment
/// with visibility, colour, opacity, name, layer and status columns.
///
/// The view owns a segments model and the filter proxy between it and the
/// table. Rows carry tool buttons for visibility, status and colour; a filter
/// bar (text and status buttons) is kept in the segmentation node; names and
/// colours are edited by double-click, through the terminology selector or
/// directly; the context menu offers operations on the selected segments.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentsTableView : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(int selectionMode READ selectionMode WRITE setSelectionMode)
  Q_PROPERTY(bool headerVisible READ headerVisible WRITE setHeaderVisible)
  Q_PROPERTY(bool visibilityColumnVisible READ visibilityColumnVisible WRITE setVisibilityColumnVisible)
  Q_PROPERTY(bool colorColumnVisible READ colorColumnVisible WRITE setColorColumnVisible)
  Q_PROPERTY(bool opacityColumnVisible READ opacityColumnVisible WRITE setOpacityColumnVisible)
  Q_PROPERTY(bool statusColumnVisible READ statusColumnVisible WRITE setStatusColumnVisible)
  Q_PROPERTY(bool layerColumnVisible READ layerColumnVisible WRITE setLayerColumnVisible)
  Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly)
  Q_PROPERTY(bool filterBarVisible READ filterBarVisible WRITE setFilterBarVisible)
  Q_PROPERTY(QString textFilter READ textFilter WRITE setTextFilter)
  Q_PROPERTY(bool jumpToSelectedSegmentEnabled READ jumpToSelectedSegmentEnabled WRITE setJumpToSelectedSegmentEnabled)
  Q_PROPERTY(int segmentCount READ segmentCount)
  Q_PROPERTY(QString useTerminologySelectorSettingsKey READ useTerminologySelectorSettingsKey WRITE
      setUseTerminologySelectorSettingsKey)
  Q_PROPERTY(bool useTerminologySelector READ useTerminologySelector WRITE setUseTerminologySelector)
  Q_PROPERTY(bool terminologySelectorOptionVisible READ terminologySelectorOptionVisible WRITE
      setTerminologySelectorOptionVisible)
  Q_PROPERTY(
    bool terminologySelectorAutoDisable READ terminologySelectorAutoDisable WRITE setTerminologySelectorAutoDisable)

public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSegmentsTableView(QWidget* parent = nullptr);
  ~qKSDLSegmentsTableView() override;

  Q_INVOKABLE vtkKSDLSegmentationNode* segmentationNode();
  Q_INVOKABLE QTableView* tableWidget();

  /// IDs of the selected segments, in displayed order (top to bottom).
  Q_INVOKABLE QStringList selectedSegmentIDs();
  Q_INVOKABLE void setSelectedSegmentIDs(QStringList segmentIDs);
  Q_INVOKABLE void clearSelection();

  Q_INVOKABLE QString terminologyTooltipForSegment(vtkSegment* segment);

  /// Segments never shown, whether filtering is on or off.
  Q_INVOKABLE void setHideSegments(const QStringList& segmentIDs);
  Q_INVOKABLE QStringList hideSegments() const;
  /// IDs of every shown row, top to bottom.
  Q_INVOKABLE QStringList displayedSegmentIDs() const;

  Q_INVOKABLE qKSDLSortFilterSegmentsProxyModel* sortFilterProxyModel() const;
  Q_INVOKABLE qKSDLSegmentsModel* model() const;

  /// Check state of the filter button of \a status (false outside 0-3).
  Q_INVOKABLE bool statusShown(int status) const;
  /// Shown row of the segment; -1 when it is not shown.
  Q_INVOKABLE int rowForSegmentID(QString segmentID) const;
  Q_INVOKABLE QString segmentIDForRow(int row) const;

  int selectionMode();
  bool headerVisible();
  bool visibilityColumnVisible();
  bool colorColumnVisible();
  bool opacityColumnVisible();
  bool statusColumnVisible();
  bool layerColumnVisible();
  bool readOnly();
  bool filterBarVisible();
  QString textFilter();
  int segmentCount() const;
  QString useTerminologySelectorSettingsKey() const;
  bool useTerminologySelector() const;
  bool terminologySelectorOptionVisible() const;
  bool terminologySelectorAutoDisable() const;

  /// Sets the segment's overall, 3D, slice fill and slice outline visibility:
  /// 0 or 1 sets a flag, any other value (-1) leaves it. Showing a segment
  /// whose three view flags are all off switches them on.
  void setSegmentVisibility(QString segmentID, int visible, int visible3D, int visible2DFill, int visible2DOutline);
  /// As above for the segment named by the object's "ID" property.
  void setSegmentVisibility(QObject* sender, int visible, int visible3D, int visible2DFill, int visible2DOutline);

  /// Counts a custom name or colour chosen over a terminology; the fifth
  /// time asks whether to stop using the terminology selector. False when
  /// the selector is not in use or the question is switched off.
  bool userSetCustomNameOrColor();

  bool eventFilter(QObject* target, QEvent* event) override;

signals:
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void segmentAboutToBeModified(const QString& segmentID);

public slots:
  void setSegmentationNode(vtkKSDLNode* node);
  void setKSDLScene(vtkKSDLScene* newScene) override;

  void setSelectionMode(int mode);
  void setHeaderVisible(bool visible);
  void setVisibilityColumnVisible(bool visible);
  void setColorColumnVisible(bool visible);
  void setOpacityColumnVisible(bool visible);
  void setStatusColumnVisible(bool visible);
  void setLayerColumnVisible(bool visible);
  void setReadOnly(bool readOnly);
  void setFilterBarVisible(bool visible);
  void setTextFilter(QString textFilter);
  void setJumpToSelectedSegmentEnabled(bool enable);
  void setUseTerminologySelectorSettingsKey(QString key);
  void setUseTerminologySelector(bool use);
  void setTerminologySelectorOptionVisible(bool visible);
  void setTerminologySelectorAutoDisable(bool autoDisable);

  /// Selected segments visible, every other segment of the segmentation
  /// hidden (segments on the hidden list keep their visibility).
  void showOnlySelectedSegments();
  /// Inverts each selected segment's visibility.
  void toggleSelectedSegmentsVisibility();
  /// Centres the slice views on the first selected segment.
  void jumpSlices();
  /// Sets the status of the selected segments; -1 takes it from the sending
  /// action's "Status" property.
  void setSelectedSegmentsStatus(int status = -1);
  /// Empties the selected segments after a confirmation.
  void clearSelectedSegments();
  void moveSelectedSegmentsUp();
  void moveSelectedSegmentsDown();
  /// Checks or unchecks the filter button of \a status (the filter itself
  /// follows the user's clicks).
  void setStatusShown(int status, bool shown);
  bool jumpToSelectedSegmentEnabled() const;

protected slots:
  void onSegmentSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void onVisibility3DActionToggled(bool visible);
  void onVisibility2DFillActionToggled(bool visible);
  void onVisibility2DOutlineActionToggled(bool visible);
  void onSegmentsFilterModified();
  void onShowStatusButtonClicked();
  void onSegmentsTableDoubleClicked(const QModelIndex& modelIndex);
  void endProcessing();
  void onSegmentAddedOrRemoved();
  void updateWidgetFromKSDL();
  void updateKSDLFromFilterParameters();
  void modelAboutToBeReset();
  void modelReset();
  void onUseTerminologyActionToggled(bool useTerminologySelector);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

  QScopedPointer<qKSDLSegmentsTableViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentsTableView);
  Q_DISABLE_COPY(qKSDLSegmentsTableView);
};

#endif

#ifndef qTarnelSettingsCachePanel_h
#define qTarnelSettingsCachePanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>
#include <ctkVTKObject.h>

class qTarnelSettingsCachePanelPrivate;
class vtkCacheManager;

/// \brief The "Cache" page of the settings dialog: folder, size limit and
/// policies of the scene's cache of downloaded files, its usage, its
/// entries, and pruning, clearing or removing entries.
///
/// A folder that is neither empty nor marked by the cache manager's
/// sentinel file is never adopted, pruned or cleared without the user's
/// confirmation; the deletions themselves stay inside the cache folder (the
/// cache manager refuses anything else). Failed deletions are reported.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsCachePanel : public ctkSettingsPanel
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsCachePanel(QWidget* parent = nullptr);
  ~qTarnelSettingsCachePanel() override;

  /// Observes \a cacheManager, shows its state and registers the keys.
  virtual void setCacheManager(vtkCacheManager* cacheManager);

  /// True when \a folder carries the sentinel file, or when the user agrees
  /// to \a operationName on it (the sentinel is then created in it).
  bool confirmCacheOperationWithMissingSentinel(const QString& operationName, const QString& folder);

public slots:
  void setCachePath(const QString& path);
  void setCacheSize(int megabytes);
  void setForceRedownload(bool force);
  void removeSelectedCacheItems();
  void pruneCache();
  void clearCache();
  void updateFromCacheManager();
  void updateRemoveSelectedButton();

protected:
  void showEvent(QShowEvent* event) override;

  QScopedPointer<qTarnelSettingsCachePanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsCachePanel);
  Q_DISABLE_COPY(qTarnelSettingsCachePanel);
};

#endif

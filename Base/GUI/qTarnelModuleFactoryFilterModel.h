#ifndef qTarnelModuleFactoryFilterModel_h
#define qTarnelModuleFactoryFilterModel_h

#include "qTarnelBaseQTGUIExport.h"

#include <QSortFilterProxyModel>
#include <QStringList>

class qTarnelModuleFactoryFilterModelPrivate;

/// \brief Sort and filter proxy over the item model of a modules list (one
/// module per row): hides rows by module state (to load, to ignore, loaded,
/// ignored, failed, built-in, testing, hidden), can restrict the list to an
/// ordered list of module names (showModules) and sort by that order, and
/// accepts module rows dropped from another modules list.
class QTARNELBASEQTGUI_EXPORT qTarnelModuleFactoryFilterModel : public QSortFilterProxyModel
{
  Q_OBJECT
  Q_PROPERTY(bool showToLoad READ showToLoad WRITE setShowToLoad)
  Q_PROPERTY(bool showToIgnore READ showToIgnore WRITE setShowToIgnore)
  Q_PROPERTY(bool showLoaded READ showLoaded WRITE setShowLoaded)
  Q_PROPERTY(bool showIgnored READ showIgnored WRITE setShowIgnored)
  Q_PROPERTY(bool showFailed READ showFailed WRITE setShowFailed)
  Q_PROPERTY(bool showBuiltIn READ showBuiltIn WRITE setShowBuiltIn)
  Q_PROPERTY(bool showTesting READ showTesting WRITE setShowTesting)
  Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden)
  Q_PROPERTY(QStringList showModules READ showModules WRITE setShowModules NOTIFY showModulesChanged)
  Q_PROPERTY(
    bool hideAllWhenShowModulesIsEmpty READ hideAllWhenShowModulesIsEmpty WRITE setHideAllWhenShowModulesIsEmpty)
public:
  typedef QSortFilterProxyModel Superclass;

  /// Roles of the module items.
  enum ModuleItemRole
  {
    ModuleNameRole = Qt::UserRole,
    IsBuiltInRole = Qt::UserRole + 1,
    IsTestingRole = Qt::UserRole + 2,
    IsHiddenRole = Qt::UserRole + 3,
    TitleAndNameRole = Qt::UserRole + 4,
    FullTextSearchRole = Qt::UserRole + 5
  };

  explicit qTarnelModuleFactoryFilterModel(QObject* parent = nullptr);
  ~qTarnelModuleFactoryFilterModel() override;

  bool showToLoad() const;
  bool showToIgnore() const;
  bool showLoaded() const;
  bool showIgnored() const;
  bool showFailed() const;
  bool showBuiltIn() const;
  bool showTesting() const;
  bool showHidden() const;
  QStringList showModules() const;
  bool hideAllWhenShowModulesIsEmpty() const;
  /// Takes effect at the next setShowModules() that changes the list.
  void setHideAllWhenShowModulesIsEmpty(bool hide);

  Qt::DropActions supportedDropActions() const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
    const QModelIndex& parent) override;

public slots:
  void setShowToLoad(bool show);
  void setShowToIgnore(bool show);
  void setShowLoaded(bool show);
  void setShowIgnored(bool show);
  void setShowFailed(bool show);
  void setShowBuiltIn(bool show);
  void setShowTesting(bool show);
  void setShowHidden(bool show);
  /// Shows only the named modules, in that order; an empty list shows all
  /// (or none, with hideAllWhenShowModulesIsEmpty). Names match whole
  /// module names, special characters included.
  void setShowModules(const QStringList& modules);

signals:
  void showModulesChanged(const QStringList&);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& leftIndex, const QModelIndex& rightIndex) const override;

  QScopedPointer<qTarnelModuleFactoryFilterModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleFactoryFilterModel);
  Q_DISABLE_COPY(qTarnelModuleFactoryFilterModel);
};

#endif

/*
 * Declares a model whose column layout is configurable and whose cells carry the entry number,
 * which stays usable when rows are sorted or shifted by the "None" row. Callers set a node and
 * then translate between entries and items with colorFromItem, itemFromColor and indexes.
 * Subclasses change how cells are filled or written back through the protected virtual methods.
 */
#ifndef qKSDLColorModel_h
#define qKSDLColorModel_h

#include "qKSDLWidgetsExport.h"

#include <QStandardItemModel>

#include <ctkVTKObject.h>

class vtkKSDLColorNode;
class vtkObject;
class qKSDLColorModelPrivate;

/// \brief Item model of the entries of one color node: swatch, opacity,
/// name and terminology columns, optionally a "None" row on top.
class QKSDLWIDGETS_EXPORT qKSDLColorModel : public QStandardItemModel
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(int colorColumn READ colorColumn WRITE setColorColumn)
  Q_PROPERTY(int labelColumn READ labelColumn WRITE setLabelColumn)
  Q_PROPERTY(int opacityColumn READ opacityColumn WRITE setOpacityColumn)
  Q_PROPERTY(int checkableColumn READ checkableColumn WRITE setCheckableColumn)

public:
  typedef QStandardItemModel Superclass;
  explicit qKSDLColorModel(QObject* parent = nullptr);
  ~qKSDLColorModel() override;

  enum ItemDataRole
  {
    // Entry number in the color node; unset on the "None" item.
    EntryIndexRole = Qt::UserRole,
    ColorNodeAddressRole = Qt::UserRole + 1,
    // Swatch color as a QColor; setting a valid one on a color cell edits a color table.
    EntryColorRole = Qt::UserRole + 2
  };

  // The model holds a reference to the node and follows its changes; null detaches it.
  void setKSDLColorNode(vtkKSDLColorNode* node);
  vtkKSDLColorNode* ksdlColorNode() const;

  void setNoneEnabled(bool enable);
  bool noneEnabled() const;
  int colorColumn() const;
  void setColorColumn(int column);
  int labelColumn() const;
  void setLabelColumn(int column);
  int opacityColumn() const;
  void setOpacityColumn(int column);
  int terminologyColumn() const;
  void setTerminologyColumn(int column);
  int checkableColumn() const;
  void setCheckableColumn(int column);

  int colorFromItem(QStandardItem* item) const;
  QStandardItem* itemFromColor(int entry, int column = 0) const;
  QModelIndexList indexes(int entry) const;
  QColor qcolorFromColor(int entry) const;
  QString nameFromColor(int entry) const;
  int colorFromName(const QString& name) const;
  static QString terminologyTextForColor(vtkKSDLColorNode* colorNode, int entry, bool shortForm = false);

  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Refills the cells of one entry only; an entry without a row is ignored.
  void updateRowForColor(int entry);

  static void onKSDLNodeEvent(vtkObject* caller, unsigned long event, void* clientData, void* callData);

protected Q_SLOTS:
  void onKSDLColorNodeModified(vtkObject* node);
  void onItemChanged(QStandardItem* item);

protected:
  qKSDLColorModel(qKSDLColorModelPrivate* pimpl, QObject* parent = nullptr);
  virtual void updateItemFromColor(QStandardItem* item, int entry, int column);
  // Called for changed items; an override should keep the IsUpdating test, or refreshes may be
  // written back to the node.
  virtual void updateColorFromItem(int entry, QStandardItem* item);
  virtual void updateNode();

  QScopedPointer<qKSDLColorModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLColorModel);
  Q_DISABLE_COPY(qKSDLColorModel);
};

#endif

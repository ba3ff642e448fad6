#ifndef ctkSignalMapper_h
#define ctkSignalMapper_h

#include "ctkWidgetsExport.h"

#include <QSignalMapper>

class QAction;

/// \brief A signal mapper that can be fed by a signal carrying the sender,
/// such as QActionGroup::triggered(QAction*).
class CTKWIDGETS_EXPORT ctkSignalMapper : public QSignalMapper
{
  Q_OBJECT

public:
  explicit ctkSignalMapper(QObject* parent = nullptr);
  ~ctkSignalMapper() override;

public Q_SLOTS:
  /// Emits the mapped signals of action (as map(QObject*) does for the sender).
  void map(QAction* action);
  void map() { QSignalMapper::map(); }
  void map(QObject* sender) { QSignalMapper::map(sender); }
};

#endif

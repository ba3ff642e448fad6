/*
 * Passes an action on to QSignalMapper; the upcast to QObject needs QAction's full type.
 */
#include "ctkSignalMapper.h"

#include <QAction>

ctkSignalMapper::ctkSignalMapper(QObject* parent)
  : QSignalMapper(parent)
{
}

ctkSignalMapper::~ctkSignalMapper() = default;

void ctkSignalMapper::map(QAction* action)
{
  QSignalMapper::map(action);
}

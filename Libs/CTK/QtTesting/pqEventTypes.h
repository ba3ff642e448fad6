#ifndef pqEventTypes_h
#define pqEventTypes_h

/// Kinds of recorded events: an action to replay, or a check of a widget's
/// state (played by comparing instead of acting).
namespace pqEventTypes
{
enum eventType
{
  ACTION_EVENT = 0,
  CHECK_EVENT = 1
};
}

#endif

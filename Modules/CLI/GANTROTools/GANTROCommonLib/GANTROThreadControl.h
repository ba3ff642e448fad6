#ifndef GANTROThreadControl_h
#define GANTROThreadControl_h

namespace GANTROUtils
{
/** Sets the toolkit's global default number of threads for the life of the
 * object and restores the earlier value when it goes, also when the run ends
 * by an exception. A desired count below 1 means all physical processor
 * cores, or the number in the environment variable NSLOTS when that is set;
 * when that count is still below 1 the default is left as it was. Meant for
 * the main thread at the start of a run, nested strictly; takes no lock.
 */
class StackPushITKDefaultNumberOfThreads
{
public:
  explicit StackPushITKDefaultNumberOfThreads(const int desiredCount);
  ~StackPushITKDefaultNumberOfThreads();
  StackPushITKDefaultNumberOfThreads(const StackPushITKDefaultNumberOfThreads&) = delete;
  StackPushITKDefaultNumberOfThreads& operator=(const StackPushITKDefaultNumberOfThreads&) = delete;

private:
  int m_originalThreadValue;
};
} // namespace GANTROUtils

#endif

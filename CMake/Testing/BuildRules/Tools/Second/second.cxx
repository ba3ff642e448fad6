// Returns the constant 2, which tells it from firstTool().
int secondTool()
{
  return 2;
}

/* A small module for the loader tests: one entry under its plain name, one
 * exported only with a leading underscore, and a counter that shows whether
 * the module was loaded afresh. */

static int g_calls = 0;

int vk_test_add(int a, int b) {
  ++g_calls;
  return a + b;
}

int _vk_test_calls(void) {
  return g_calls;
}

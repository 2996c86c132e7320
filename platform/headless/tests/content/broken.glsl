// A shader with a mistake on line 10 (a missing semicolon), for the error path.
#ifdef VERTEX
void main() { gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0); }
#endif

#ifdef FRAGMENT
out vec4 color;
void main() {
  vec4 c = vec4(0.0, 1.0, 0.0, 1.0)
  color = c;
}
#endif

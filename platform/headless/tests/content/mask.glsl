// A replacement shader: whatever it draws is white (a mask).
#ifdef VERTEX
void main() { gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0); }
#endif

#ifdef FRAGMENT
out vec4 color;
void main() { color = vec4(1.0); }
#endif

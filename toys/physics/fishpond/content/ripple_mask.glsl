// The ripple's mask: whatever the mask camera draws is white, so the water
// keeps still under it.
#ifdef VERTEX
void main() { gl_Position = cg_MatrixMVP * vec4(cg_Position, 1.0); }
#endif

#ifdef FRAGMENT
out vec4 color;
void main() { color = vec4(1.0); }
#endif

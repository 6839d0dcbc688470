# Consejos de Vellicor en español, los muestra Ayuda / Consejos (Ctrl+T) y una vez al inicio.
# Un párrafo es un consejo; la ventana parte las líneas. Texto en UTF-8.

F5 abre el libro de caja, F6 la cuenta bancaria, F7 los vencimientos
y F8 la hoja de la tarjeta de crédito.

Al dejar una fila se anota: Vellicor la ordena por su fecha y pone al
día el saldo.

Escriba la fecha como 5.12.2003 o 05.12.2003, con el año completo.

Escriba los importes con un punto antes de los céntimos, como 12.50,
sin separadores de miles ni signos de moneda.

AvPág y RePág pasan la página de 21 en 21 apuntes: la última fila de
una página es la primera de la siguiente.

Ctrl+S guarda las cuatro hojas en un solo archivo. La versión anterior
queda a su lado como NAME.vcd~.

Ctrl+K abre la calculadora. Abierta con el cursor en una celda de
importe, Intro pone el resultado en esa celda.

La calculadora cuenta con decimales exactos: 0.1 + 0.2 es 0.30 y
200 + 10% es 220.

En la calculadora M+ suma el resultado a la memoria, M- lo resta, MR
recupera la memoria y MC la borra.

Ctrl+X corta el apunte bajo el cursor, Ctrl+C lo copia y Ctrl+V lo
pega, en la misma hoja o en otra.

Ctrl+D borra el apunte bajo el cursor.

Ctrl+Z deshace el último cambio de los apuntes, una y otra vez, y
Ctrl+U lo rehace. Hasta un apunte borrado vuelve a su sitio.

Ctrl+P imprime la hoja que se ve: el informe va a printer.prn y a la
cola de impresión.

F9, F10, F11 y Ctrl+Y muestran el saldo del libro de caja por día, por
semana, por mes y por año.

F1 abre el manual. Las flechas, AvPág y RePág lo recorren; Escape lo
cierra.

F3 lista los archivos de la carpeta actual.

F4 abre una línea de comandos en el terminal desde el que inició
Vellicor; escriba exit para volver.

F2 muestra el archivo de ajustes Vellic.cfg. Cambie la palabra del
idioma a English, Espanol o Cesky y reinicie con Ctrl+R.

Alt y la letra roja del título de un menú abren ese menú; Escape lo
cierra de nuevo.

En cada diálogo OK es Alt+O y Cancela es Alt+C; Escape también
cancela.

Alt+Intro cambia la ventana a pantalla completa y vuelve.

Ctrl+Q termina Vellicor. Si hay cambios sin guardar, pregunta antes:
Sí guarda, No los descarta, Cancela vuelve al trabajo.

Ctrl+E abre el formulario personal para su nombre y su dirección.

vellicor-tool export FILE.vcd escribe sus datos como JSON, CSV o un
diario contable, para otros programas.

Ctrl+T muestra de nuevo estos consejos. El interruptor de esta ventana
apaga o enciende el consejo al inicio.

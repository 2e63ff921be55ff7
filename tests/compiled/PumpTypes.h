// Types of the pump's context; nothing is needed here.
